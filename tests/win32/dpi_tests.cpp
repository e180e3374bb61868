// The window when the system moves it to a monitor of another scale: the
// window, its controls, the font and the pointer follow the new DPI, and at
// 96 DPI everything is as it was made.
#include "tests/win32/win32_test_support.h"

#include "ui/window_definition.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

using DpiChangeTest = ToolWindowTest;

RECT ChildRect(int childId) {
    RECT r;
    GetWindowRect(Control(childId), &r);
    MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

LONG FontHeight(HFONT font) {
    LOGFONTW face = {};
    GetObjectW(font, sizeof face, &face);
    return face.lfHeight;
}

// The size of the pointer the picture box shows, as the system shows it.
SIZE PictureBoxPointer() {
    SendMessageW(MainWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(kChildPictureBox1)),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ICONINFO info = {};
    SIZE size = {0, 0};
    if (GetIconInfo(GetCursor(), &info)) {
        BITMAP mask = {};
        GetObjectW(info.hbmMask, sizeof mask, &mask);
        // A cursor without colour bitmap keeps its AND and XOR masks one above the other.
        size = {mask.bmWidth, info.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2};
        DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr) {
            DeleteObject(info.hbmColor);
        }
    }
    return size;
}

TEST_F(DpiChangeTest, AMoveToAnotherScaleLaysTheWindowOutAgain) {
    const LONG stockHeight = FontHeight(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const struct {
        int dpi;
        RECT suggested;
        RECT button2; // in the client area
        int pointer;
    } cases[] = {
        {120, {40, 30, 40 + 318, 30 + 168}, {113, 64, 204, 114}, 40},
        {144, {60, 50, 60 + 381, 50 + 201}, {135, 77, 245, 137}, 48},
        {192, {10, 20, 10 + 508, 20 + 268}, {180, 102, 326, 182}, 64},
        {96, {50, 50, 50 + 254, 50 + 134}, {90, 51, 163, 91}, 32},
    };
    for (const auto& c : cases) {
        RECT suggested = c.suggested;
        SendMessageW(MainWindow(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT outer;
        GetWindowRect(MainWindow(), &outer);
        EXPECT_TRUE(EqualRect(&outer, &c.suggested))
            << c.dpi << " dpi: window at " << outer.left << "," << outer.top << "-" << outer.right
            << "," << outer.bottom;
        const RECT b2 = ChildRect(kChildButton2);
        EXPECT_TRUE(EqualRect(&b2, &c.button2)) << c.dpi << " dpi: 按钮2 at " << b2.left << ","
                                                << b2.top << "-" << b2.right << "," << b2.bottom;
        RECT client;
        GetClientRect(MainWindow(), &client);
        for (int id : {kChildPictureBox1, kChildLabel1, kChildEditBox1, kChildButton1,
                       kChildButton2, kChildSuperButton3}) {
            const RECT r = ChildRect(id);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right &&
                        r.bottom <= client.bottom)
                << c.dpi << " dpi: child " << id << " at " << r.left << "," << r.top << "-"
                << r.right << "," << r.bottom << " outside the client area " << client.right << "x"
                << client.bottom;
        }
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(Control(kChildButton1), WM_GETFONT, 0, 0));
        EXPECT_EQ(FontHeight(font), MulDiv(stockHeight, c.dpi, systemDpi)) << c.dpi << " dpi";
        if (c.dpi == systemDpi) {
            EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT)) << "the stock font at " << c.dpi;
        }
        const SIZE pointer = PictureBoxPointer();
        EXPECT_EQ(pointer.cx, c.pointer) << c.dpi << " dpi";
        EXPECT_EQ(pointer.cy, c.pointer) << c.dpi << " dpi";
    }
}

} // namespace
