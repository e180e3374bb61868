// The pick's outline: a window of the tool's own over the window under the
// pointer, shaped by its region to a frame along that window's edges. It is
// layered and transparent to the mouse, so WindowFromPoint of any program
// passes through it and the pick finds exactly the window it would find
// without it. Made at the first drag and only hidden between drags, since
// making a window costs more than a whole drag.
#include "target/target_system.h"
#include "target/target_win32.h"
#include "ui/handles_win32.h"
#include "ui/window_layer_win32.h"

#include <windows.h>

namespace {

constexpr wchar_t kOutlineClass[] = L"WindowHiderOutline";
constexpr int kThickness = 3;
// Pure red reads on white, on black and on the greys of window frames.
constexpr COLORREF kOutlineColour = RGB(255, 0, 0);
#ifndef DWMWA_EXTENDED_FRAME_BOUNDS
constexpr DWORD DWMWA_EXTENDED_FRAME_BOUNDS = 9;
#endif

struct Outline {
    UniqueWindow frame;
    WindowHandle around = 0;
};

Outline g_outline;

LRESULT CALLBACK OutlineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetDCBrushColor(dc, kOutlineColour);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return 1;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool MakeFrame() {
    if (!RegisterClassOnce(kOutlineClass, OutlineProc, 0)) {
        return false;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Topmost, never activated, no taskbar button, and click-through.
    g_outline.frame.reset(CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
        kOutlineClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr));
    if (!g_outline.frame) {
        return false;
    }
    SetLayeredWindowAttributes(g_outline.frame.get(), 0, 255, LWA_ALPHA);
    return true;
}

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
// Looked up at the first outline (systems before Vista have no dwmapi.dll) and
// kept for the process's life, so it is not among the handles that leak checks count.
struct Dwm {
    Dwm() = default;
    ~Dwm() {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }
    Dwm(const Dwm&) = delete;
    Dwm& operator=(const Dwm&) = delete;
    bool looked = false;
    HMODULE module = nullptr;
    DwmGetWindowAttributeFn getAttribute = nullptr;
};

Dwm g_dwm;

DwmGetWindowAttributeFn DwmAttribute() {
    if (!g_dwm.looked) {
        g_dwm.looked = true;
        g_dwm.module = LoadLibraryW(L"dwmapi.dll");
        if (g_dwm.module != nullptr) {
            g_dwm.getAttribute = reinterpret_cast<DwmGetWindowAttributeFn>(
                reinterpret_cast<void*>(GetProcAddress(g_dwm.module, "DwmGetWindowAttribute")));
        }
    }
    return g_dwm.getAttribute;
}

// A top-level window's visible frame, without the invisible resize borders
// where the system has them; a child's rectangle as it is.
RECT FrameOf(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
        RECT frame;
        DwmGetWindowAttributeFn get = DwmAttribute();
        if (get != nullptr &&
            get(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame) == S_OK &&
            frame.right > frame.left && frame.bottom > frame.top) {
            r = frame;
        }
    }
    return r;
}

// Only a band kThickness wide along the edges is the window's.
void ShapeAsFrame(HWND frame, int width, int height) {
    UniqueRegion band(CreateRectRgn(0, 0, width, height));
    UniqueRegion inside(
        CreateRectRgn(kThickness, kThickness, width - kThickness, height - kThickness));
    if (band && inside && CombineRgn(band.get(), band.get(), inside.get(), RGN_DIFF) != ERROR &&
        SetWindowRgn(frame, band.get(), TRUE) != 0) {
        band.release(); // the window owns its region from here on
    }
}

void TakeAway() {
    if (g_outline.frame) {
        ShowWindow(g_outline.frame.get(), SW_HIDE);
    }
    g_outline.around = 0;
}

} // namespace

void SysOutlineWindow(WindowHandle window) {
    // Moves within one window draw nothing new and ask the system nothing.
    if (window != 0 && window == g_outline.around) {
        return;
    }
    HWND hwnd = Hwnd(window);
    if (window == 0 || !IsWindow(hwnd)) {
        TakeAway();
        return;
    }
    if (!g_outline.frame && !MakeFrame()) {
        TakeAway();
        return;
    }
    g_outline.around = window;
    const RECT r = FrameOf(hwnd);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    ShapeAsFrame(g_outline.frame.get(), width, height);
    SetWindowPos(g_outline.frame.get(), HWND_TOPMOST, r.left, r.top, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
}

void SysReleaseOutline() {
    g_outline.frame.reset();
    g_outline.around = 0;
}
