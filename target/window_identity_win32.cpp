// Who a window belongs to, whether it is shown, and the watch on hidden windows, on Win32.
#include "target/hidden_windows.h"
#include "target/target_system.h"
#include "target/window_identity_win32.h"
#include "ui/handles_win32.h"

namespace {

using UniqueProcess = UniqueHandle<HANDLE, CloseHandle>;

// How often the hidden windows are looked at: quicker than a person can show a
// window from a tray icon and close it again.
constexpr UINT kWatchMs = 200;

static_assert(sizeof(wchar_t) == sizeof(char16_t), "class names are read as UTF-16");

HWND Hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}

HANDLE OpenToQuery(DWORD processId) {
    // The limited right reaches programs run as administrator, from Vista on;
    // XP knows only the full one.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    return process != nullptr ? process : OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
}

void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR, DWORD) {
    WatchHiddenWindows();
}

// The thread timer of the watch; a timer without a window has its id as owner.
class WatchTimer {
  public:
    WatchTimer() = default;
    WatchTimer(const WatchTimer&) = delete;
    WatchTimer& operator=(const WatchTimer&) = delete;
    ~WatchTimer() { Stop(); }
    void Start() {
        if (id_ == 0) {
            id_ = SetTimer(nullptr, 0, kWatchMs, OnWatchTimer);
        }
    }
    void Stop() {
        if (id_ != 0) {
            KillTimer(nullptr, id_);
            id_ = 0;
        }
    }

  private:
    UINT_PTR id_ = 0;
};

WatchTimer g_watch;

} // namespace

DWORD ProcessStartStamp(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return 0;
    }
    ULARGE_INTEGER t;
    t.LowPart = created.dwLowDateTime;
    t.HighPart = created.dwHighDateTime;
    return static_cast<DWORD>(t.QuadPart / 10000);
}

bool SysReadIdentity(WindowHandle window, WindowIdentity* identity) {
    *identity = WindowIdentity();
    HWND hwnd = Hwnd(window);
    DWORD processId = 0;
    const DWORD thread = window != 0 ? GetWindowThreadProcessId(hwnd, &processId) : 0;
    if (thread == 0 || processId == 0) {
        return false;
    }
    auto* name = reinterpret_cast<wchar_t*>(identity->className);
    if (GetClassNameW(hwnd, name, kClassNameLimit) == 0) {
        *identity = WindowIdentity();
        return false;
    }
    identity->process = processId;
    identity->thread = thread;
    UniqueProcess process(OpenToQuery(processId));
    if (process) {
        identity->processStart = ProcessStartStamp(process.get());
    }
    return true;
}

WindowState SysWindowState(WindowHandle window) {
    HWND hwnd = Hwnd(window);
    if (window == 0 || !IsWindow(hwnd)) {
        return WindowState::Gone;
    }
    return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0 ? WindowState::Shown
                                                               : WindowState::Hidden;
}

void SysWatchHiddenWindows(bool on) {
    if (on) {
        g_watch.Start();
    } else {
        g_watch.Stop();
    }
}
