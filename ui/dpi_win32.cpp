// What the system says of display scale, through whichever functions it has.
#include "ui/dpi_win32.h"

#include "app/system_dlls_win32.h"
#include "ui/dpi_scale.h"

namespace {

using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SetThreadContextFn = HANDLE(WINAPI*)(HANDLE);

// DPI_AWARENESS_CONTEXT values; v2 needs Windows 10 1703, v1 1607.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kMonitorEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

// Looked up at the first question and kept for the process's life: user32 is
// always loaded, shcore.dll (Windows 8.1 and later) is loaded here and freed at
// exit, so it is not among the handles that leak checks count.
struct DpiFunctions {
    DpiFunctions() = default;
    ~DpiFunctions() {
        if (shcore != nullptr) {
            FreeLibrary(shcore);
        }
    }
    DpiFunctions(const DpiFunctions&) = delete;
    DpiFunctions& operator=(const DpiFunctions&) = delete;
    bool looked = false;
    DpiForWindowFn forWindow = nullptr;
    SetThreadContextFn setThreadContext = nullptr;
    HMODULE shcore = nullptr;
    DpiForMonitorFn forMonitor = nullptr;
};

DpiFunctions g_dpi;

const DpiFunctions& Functions() {
    if (!g_dpi.looked) {
        g_dpi.looked = true;
        HMODULE user = GetModuleHandleW(L"user32.dll");
        g_dpi.forWindow = reinterpret_cast<DpiForWindowFn>(
            reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
        g_dpi.setThreadContext = reinterpret_cast<SetThreadContextFn>(
            reinterpret_cast<void*>(GetProcAddress(user, "SetThreadDpiAwarenessContext")));
        g_dpi.shcore = LoadSystemDll(L"shcore.dll");
        if (g_dpi.shcore != nullptr) {
            g_dpi.forMonitor = reinterpret_cast<DpiForMonitorFn>(
                reinterpret_cast<void*>(GetProcAddress(g_dpi.shcore, "GetDpiForMonitor")));
        }
    }
    return g_dpi;
}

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
    if (monitor != nullptr && Functions().forMonitor != nullptr &&
        Functions().forMonitor(monitor, kMonitorEffectiveDpi, &x, &y) == S_OK && y > 0) {
        return y;
    }
    return SystemDpi();
}

} // namespace

UINT DpiOfWindow(HWND hwnd) {
    if (Functions().forWindow != nullptr) {
        const UINT dpi = Functions().forWindow(hwnd);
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
    const DpiFunctions& f = Functions();
    if (f.setThreadContext != nullptr) {
        HANDLE old = f.setThreadContext(kPerMonitorAwareV2);
        if (old == nullptr) {
            old = f.setThreadContext(kPerMonitorAware);
        }
        if (old != nullptr) {
            RECT physical;
            const BOOL read = GetWindowRect(hwnd, &physical);
            f.setThreadContext(old);
            if (read) {
                return physical;
            }
        }
    }
    // Before Windows 10 the manifest makes the tool per-monitor (8.1) or system
    // aware (Vista to 8): its coordinates are physical already.
    return asRead;
}
