// Draws a text as the tool's title label draws it, into a memory bitmap of the label's client
// size, so that a test can compare the label on the screen with it:
//   wh_label_reference <width> <height> <text colour hex> <back colour hex> <text>
// Colours are COLORREF values (0x00BBGGRR). Prints two lines of pixels as hex r g b, row by
// row: "noprefix=" drawn with DT_NOPREFIX, as a title must be shown, and "prefix=" drawn
// without it, where "&" marks a mnemonic. Exit code 2 on bad usage, 1 if GDI fails.
#include "tests/e2e/line_output.h"
#include "ui/window_paint_win32.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

bool ParseLong(const wchar_t* text, int base, long* value) {
    wchar_t* end = nullptr;
    *value = static_cast<long>(std::wcstoul(text, &end, base));
    return end != text && *end == 0;
}

// The label's painting: its back colour over the client area, then the text in the
// default GUI font, transparent, in the text colour.
bool Render(int width, int height, COLORREF text, COLORREF back, const wchar_t* title, UINT format,
            std::string* hex) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as the screenshot's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueDc dc(CreateCompatibleDC(nullptr));
    if (!bitmap || !dc || bits == nullptr) {
        return false;
    }
    {
        SelectedObject useBitmap(dc.get(), bitmap.get());
        RECT client = {0, 0, width, height};
        UniqueBrush fill(CreateSolidBrush(back));
        FillRect(dc.get(), &client, fill.get());
        SelectedObject font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), text);
        DrawTextW(dc.get(), title, -1, &client, format);
        GdiFlush();
    }
    static const char kDigits[] = "0123456789abcdef";
    const auto* pixel = static_cast<const unsigned char*>(bits);
    for (int k = 0; k < width * height; ++k, pixel += 4) {
        for (int channel : {2, 1, 0}) { // BGRX in memory
            *hex += kDigits[pixel[channel] >> 4];
            *hex += kDigits[pixel[channel] & 15];
        }
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    long width = 0;
    long height = 0;
    long text = 0;
    long back = 0;
    if (argc != 6 || !ParseLong(argv[1], 10, &width) || !ParseLong(argv[2], 10, &height) ||
        !ParseLong(argv[3], 16, &text) || !ParseLong(argv[4], 16, &back) || width < 1 ||
        height < 1 || width > 4096 || height > 4096) {
        return 2;
    }
    const struct {
        const char* name;
        UINT format;
    } renderings[] = {
        {"noprefix", kLabelTextLayout | DT_NOPREFIX},
        {"prefix", kLabelTextLayout},
    };
    for (const auto& r : renderings) {
        std::string hex;
        if (!Render(static_cast<int>(width), static_cast<int>(height), static_cast<COLORREF>(text),
                    static_cast<COLORREF>(back), argv[5], r.format, &hex)) {
            Out(std::string("error=cannot draw ") + r.name);
            return 1;
        }
        Out(std::string(r.name) + "=" + hex);
    }
    return 0;
}
