// What the system says of display scale, through whichever functions it has.
#include "ui/dpi_win32.h"

#include "app/system_dlls_win32.h"
#include "ui/dpi_scale.h"

namespace {

using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SetThreadContextFn = HANDLE(WINAPI*)(HANDLE);
using EnableNonClientFn = BOOL(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// DPI_AWARENESS_CONTEXT values; v2 needs Windows 10 1703, v1 1607.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kMonitorEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

SystemDll g_shcore(L"shcore.dll"); // Windows 8.1 and later

} // namespace

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

namespace {

UINT DpiOfMonitor(HMONITOR monitor) {
    UINT x = 0;
    UINT y = 0;
    const auto forMonitor = g_shcore.Find<DpiForMonitorFn>("GetDpiForMonitor");
    if (monitor != nullptr && forMonitor != nullptr &&
        forMonitor(monitor, kMonitorEffectiveDpi, &x, &y) == S_OK && y > 0) {
        return y;
    }
    return SystemDpi();
}

} // namespace

UINT DpiOfWindow(HWND hwnd) {
    const auto forWindow = LoadedFunction<DpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (forWindow != nullptr) {
        const UINT dpi = forWindow(hwnd);
        if (dpi > 0) {
            return dpi;
        }
    }
    return DpiOfMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

UINT DpiOfMonitorAt(const RECT& at) {
    return DpiOfMonitor(MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST));
}

RECT PhysicalWindowRect(HWND hwnd, const RECT& asRead) {
    const auto setThreadContext =
        LoadedFunction<SetThreadContextFn>(L"user32.dll", "SetThreadDpiAwarenessContext");
    if (setThreadContext != nullptr) {
        HANDLE old = setThreadContext(kPerMonitorAwareV2);
        if (old == nullptr) {
            old = setThreadContext(kPerMonitorAware);
        }
        if (old != nullptr) {
            RECT physical;
            const BOOL read = GetWindowRect(hwnd, &physical);
            setThreadContext(old);
            if (read) {
                return physical;
            }
        }
    }
    // Before Windows 10 the manifest makes the tool per-monitor (8.1) or system
    // aware (Vista to 8): its coordinates are physical already.
    return asRead;
}

void ScaleNonClientWithDpi(HWND hwnd) {
    const auto enable =
        LoadedFunction<EnableNonClientFn>(L"user32.dll", "EnableNonClientDpiScaling");
    if (enable != nullptr) {
        enable(hwnd);
    }
}

SIZE FrameAt96Dpi(DWORD style, DWORD exStyle) {
    RECT frame = {0, 0, 0, 0};
    const auto forDpi = LoadedFunction<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    // Before Windows 10 1607 the frame is the one of the system's DPI.
    const int dpi = forDpi != nullptr ? kDefaultDpi : static_cast<int>(SystemDpi());
    if (forDpi != nullptr) {
        forDpi(&frame, style, FALSE, exStyle, kDefaultDpi);
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return {MulDiv(frame.right - frame.left, kDefaultDpi, dpi),
            MulDiv(frame.bottom - frame.top, kDefaultDpi, dpi)};
}

int MetricForDpi(int index, UINT dpi) {
    // The system's metrics are made for its own DPI; Windows 10 scales them
    // to another just so.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}
