// A window whose caption buttons are drawn with Marlett for certain, to compare the tool's with:
//   wh_caption_reference <font file> <x> <y> <w> <h> <style hex> <exstyle hex>
// The font file is loaded for this process only, so the buttons get Marlett's glyphs whatever
// fonts the prefix holds. The window has no title, the given rect and styles, and is shown
// active. Prints "face=<the face Marlett maps to>" and "window=<decimal hwnd>", then pumps
// messages until the window is closed. Exit code 2 on bad usage, 1 if the font does not load as
// Marlett or the window cannot be made.
#include "tests/e2e/line_output.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr wchar_t kClass[] = L"WhCaptionReference";

LRESULT CALLBACK ReferenceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool ParseInt(const wchar_t* text, int base, long* value) {
    wchar_t* end = nullptr;
    *value = static_cast<long>(std::wcstoul(text, &end, base));
    return end != text && *end == 0;
}

// The face GDI picks for "Marlett" in the symbol set, as the caption drawing asks for it.
std::wstring MarlettFace() {
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, 0, 0, 0,
                             DEFAULT_PITCH, L"Marlett");
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return face;
}

std::string Ascii(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        out += (c > 0 && c < 128) ? static_cast<char>(c) : '?';
    }
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    long rect[4] = {};
    long style = 0;
    long exStyle = 0;
    if (argc != 8 || !ParseInt(argv[2], 10, &rect[0]) || !ParseInt(argv[3], 10, &rect[1]) ||
        !ParseInt(argv[4], 10, &rect[2]) || !ParseInt(argv[5], 10, &rect[3]) ||
        !ParseInt(argv[6], 16, &style) || !ParseInt(argv[7], 16, &exStyle)) {
        return 2;
    }
    if (AddFontResourceExW(argv[1], FR_PRIVATE, nullptr) == 0) {
        Out("error=cannot load the font file");
        return 1;
    }
    const std::wstring face = MarlettFace();
    Out("face=" + Ascii(face));
    if (face != L"Marlett") {
        return 1;
    }

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ReferenceProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    if (!RegisterClassW(&wc)) {
        return 1;
    }
    HWND hwnd = CreateWindowExW(static_cast<DWORD>(exStyle), kClass, L"",
                                static_cast<DWORD>(style) & ~WS_VISIBLE, rect[0], rect[1], rect[2],
                                rect[3], nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        return 1;
    }
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    Out("window=" + std::to_string(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd))));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
