// The window when the system moves it to a monitor of another scale: the
// window, its controls, the font and the pointer follow the new DPI, and at
// 96 DPI everything is as it was made.
#include "tests/win32/win32_test_support.h"

#include "ui/window_definition.h"

#include <cstdio>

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
    SendMessageW(MainWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(kChildCrossHairBox)),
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

// The width of the icon the window shows, ICON_BIG or ICON_SMALL.
int IconWidth(WPARAM which) {
    ICONINFO info = {};
    BITMAP mask = {};
    const auto icon = reinterpret_cast<HICON>(SendMessageW(MainWindow(), WM_GETICON, which, 0));
    if (icon != nullptr && GetIconInfo(icon, &info)) {
        GetObjectW(info.hbmMask, sizeof mask, &mask);
        DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr) {
            DeleteObject(info.hbmColor);
        }
    }
    return mask.bmWidth;
}

TEST_F(DpiChangeTest, AMoveToAnotherScaleLaysTheWindowOutAgain) {
    const LONG stockHeight = FontHeight(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The client area as made at 96 DPI; Wine scales no title bar or border
    // with a window's DPI, as Windows 8.1 does not: the client area is scaled
    // all the same, whatever outer size the system suggests.
    RECT client96;
    GetClientRect(MainWindow(), &client96);
    const struct {
        int dpi;
        RECT suggested; // the outer size scaled, as the system suggests it
        RECT button2;   // in the client area
        int pointer, bigIcon, smallIcon;
    } cases[] = {
        {120, {40, 30, 40 + 318, 30 + 168}, {113, 64, 204, 114}, 40, 40, 20},
        {144, {60, 50, 60 + 381, 50 + 201}, {135, 77, 245, 137}, 48, 48, 24},
        {192, {10, 20, 10 + 508, 20 + 268}, {180, 102, 326, 182}, 64, 64, 32},
        {96, {50, 50, 50 + 254, 50 + 134}, {90, 51, 163, 91}, 32, 32, 16},
    };
    for (const auto& c : cases) {
        RECT suggested = c.suggested;
        SendMessageW(MainWindow(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT outer, client;
        GetWindowRect(MainWindow(), &outer);
        GetClientRect(MainWindow(), &client);
        std::printf("    %d dpi: window at %ld,%ld, client area %ldx%ld, icons %d and %d\n", c.dpi,
                    outer.left, outer.top, client.right, client.bottom, IconWidth(ICON_BIG),
                    IconWidth(ICON_SMALL));
        EXPECT_TRUE(outer.left == c.suggested.left && outer.top == c.suggested.top)
            << c.dpi << " dpi: window at " << outer.left << "," << outer.top;
        EXPECT_EQ(client.right, MulDiv(client96.right, c.dpi, 96)) << c.dpi << " dpi";
        EXPECT_EQ(client.bottom, MulDiv(client96.bottom, c.dpi, 96)) << c.dpi << " dpi";
        EXPECT_EQ(IconWidth(ICON_BIG), c.bigIcon) << c.dpi << " dpi";
        EXPECT_EQ(IconWidth(ICON_SMALL), c.smallIcon) << c.dpi << " dpi";
        const RECT b2 = ChildRect(kChildShowButton);
        EXPECT_TRUE(EqualRect(&b2, &c.button2)) << c.dpi << " dpi: 按钮2 at " << b2.left << ","
                                                << b2.top << "-" << b2.right << "," << b2.bottom;
        for (int id : {kChildCrossHairBox, kChildHotkeyReceiver, kChildTitleBox, kChildHideButton,
                       kChildShowButton, kChildHideToolButton}) {
            const RECT r = ChildRect(id);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right &&
                        r.bottom <= client.bottom)
                << c.dpi << " dpi: child " << id << " at " << r.left << "," << r.top << "-"
                << r.right << "," << r.bottom << " outside the client area " << client.right << "x"
                << client.bottom;
        }
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(Control(kChildHideButton), WM_GETFONT, 0, 0));
        EXPECT_EQ(FontHeight(font), MulDiv(stockHeight, c.dpi, systemDpi)) << c.dpi << " dpi";
        if (c.dpi == systemDpi) {
            EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT)) << "the stock font at " << c.dpi;
        }
        const SIZE pointer = PictureBoxPointer();
        EXPECT_EQ(pointer.cx, c.pointer) << c.dpi << " dpi";
        EXPECT_EQ(pointer.cy, c.pointer) << c.dpi << " dpi";
    }
}

TEST_F(DpiChangeTest, AMessageMadeByHandLeavesTheWindowSane) {
    // Another program can send WM_DPICHANGED with anything in it.
    RECT before;
    GetWindowRect(MainWindow(), &before);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    RECT farOff = {32767, 32767, 32767 + 254, 32767 + 134};
    RECT negative = {-40000, -40000, -50000, -50000};
    RECT ordinary = {50, 50, 304, 184};
    const struct {
        const char* what;
        WPARAM dpi;
        RECT* suggested;
        bool moves;
    } cases[] = {
        {"no rectangle", MAKEWPARAM(96, 96), nullptr, false},
        {"DPI 0", 0, &ordinary, false},
        {"DPI 65535", MAKEWPARAM(65535, 65535), &ordinary, false},
        {"a rectangle far off to the right", MAKEWPARAM(96, 96), &farOff, true},
        {"a rectangle far off to the left, upside down", MAKEWPARAM(96, 96), &negative, true},
    };
    for (const auto& c : cases) {
        SetWindowPos(MainWindow(), nullptr, before.left, before.top, before.right - before.left,
                     before.bottom - before.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(MainWindow(), WM_DPICHANGED, c.dpi, reinterpret_cast<LPARAM>(c.suggested));
        RECT outer;
        GetWindowRect(MainWindow(), &outer);
        std::printf("    %s: window at %ld,%ld-%ld,%ld, running %d\n", c.what, outer.left,
                    outer.top, outer.right, outer.bottom, IsWindow(MainWindow()));
        EXPECT_EQ(outer.right - outer.left, before.right - before.left) << c.what;
        EXPECT_EQ(outer.bottom - outer.top, before.bottom - before.top) << c.what;
        EXPECT_TRUE(outer.left >= left && outer.top >= top && outer.right <= right &&
                    outer.bottom <= bottom)
            << c.what;
        EXPECT_EQ(!EqualRect(&outer, &before), c.moves) << c.what;
    }
}

} // namespace
