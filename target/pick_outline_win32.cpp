// The pick's outline: four thin windows of the tool's own along the inside
// edges of the window under the pointer. They are layered and transparent to
// the mouse, so WindowFromPoint of any program passes through them and the
// pick finds exactly the window it would find without them. Four plain
// rectangles rather than one window shaped by a region: Wine 10 leaves the
// sides of a layered window's region undrawn. Made when a drag begins and
// destroyed when it ends: windows kept between drags would hold their memory
// in the system and in the tool all day.
#include "target/pick_outline.h"

#include "app/system_dlls_win32.h"
#include "target/target_win32.h"
#include "ui/dpi_scale.h"
#include "ui/dpi_win32.h"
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

// Top, bottom, left, right.
constexpr int kEdges = 4;
struct Outline {
    UniqueWindow edges[kEdges];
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

bool MakeEdges() {
    if (!RegisterClassOnce(kOutlineClass, OutlineProc, 0)) {
        return false;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (UniqueWindow& edge : g_outline.edges) {
        // Topmost, never activated, no taskbar button, and click-through.
        edge.reset(CreateWindowExW(
            WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
            kOutlineClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr));
        if (!edge) {
            SysReleaseOutline();
            return false;
        }
        SetLayeredWindowAttributes(edge.get(), 0, 255, LWA_ALPHA);
    }
    return true;
}

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
// Systems before Vista have no dwmapi.dll.
SystemDll g_dwmapi(L"dwmapi.dll");

} // namespace

bool SysReadFrame(WindowHandle window, WindowFrame* frame) {
    const HWND hwnd = Hwnd(window);
    RECT r;
    if (!GetWindowRect(hwnd, &r)) {
        return false;
    }
    frame->window = {r.left, r.top, r.right, r.bottom};
    const RECT physical = PhysicalWindowRect(hwnd, r);
    frame->physical = {physical.left, physical.top, physical.right, physical.bottom};
    frame->hasVisibleFrame = false;
    const auto get = g_dwmapi.Find<DwmGetWindowAttributeFn>("DwmGetWindowAttribute");
    RECT visible;
    if (!SysIsChildWindow(window) && get != nullptr &&
        get(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &visible, sizeof visible) == S_OK) {
        frame->hasVisibleFrame = true;
        frame->visibleFrame = {visible.left, visible.top, visible.right, visible.bottom};
    }
    return true;
}

bool SysShowOutline(const TargetRectangle& at) {
    if (!g_outline.edges[0] && !MakeEdges()) {
        return false;
    }
    // As wide as three pixels at 96 DPI on the monitor the window is on.
    const RECT place = {at.left, at.top, at.right, at.bottom};
    const int t = ScaleForDpi(kThickness, static_cast<int32_t>(DpiOfMonitorAt(place)));
    const int width = at.right - at.left;
    const int side = at.bottom - at.top - 2 * t > 0 ? at.bottom - at.top - 2 * t : 0;
    struct Place {
        int left, top, width, height;
    };
    const Place edges[kEdges] = {
        {at.left, at.top, width, t},
        {at.left, at.bottom - t, width, t},
        {at.left, at.top + t, t, side},
        {at.right - t, at.top + t, t, side},
    };
    bool shown = true;
    for (int k = 0; k < kEdges; ++k) {
        const Place& e = edges[k];
        shown = SetWindowPos(g_outline.edges[k].get(), HWND_TOPMOST, e.left, e.top, e.width,
                             e.height, SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER) &&
                shown;
    }
    return shown;
}

void SysHideOutline() {
    for (UniqueWindow& edge : g_outline.edges) {
        if (edge) {
            ShowWindow(edge.get(), SW_HIDE);
        }
    }
}

void SysReleaseOutline() {
    for (UniqueWindow& edge : g_outline.edges) {
        edge.reset();
    }
}
