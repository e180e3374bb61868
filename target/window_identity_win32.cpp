// Who a window belongs to, whether it is shown, and the watch on hidden windows, on Win32.
#include "target/hidden_windows.h"
#include "target/target_system.h"
#include "target/target_win32.h"
#include "ui/handles_win32.h"

#include <utility>

namespace {

// How often the hidden windows are looked at: quicker than a person can show a
// window from a tray icon and close it again, and rarely enough that a window
// hidden all day costs next to nothing.
constexpr UINT kWatchMs = 500;

static_assert(sizeof(wchar_t) == sizeof(char16_t), "class names are read as UTF-16");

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

// The process of the window read last, held open: while a handle to it is open
// its id cannot name another process, so its start time need not be read again
// when F1 or F2 checks the target. Read on the tool's thread only.
struct HeldProcess {
    UniqueKernelHandle process;
    DWORD id = 0;
    DWORD start = 0;
};
HeldProcess g_held;

DWORD StartTimeOf(DWORD processId) {
    if (g_held.process && g_held.id == processId) {
        return g_held.start;
    }
    UniqueKernelHandle process(OpenToQuery(processId));
    if (!process) {
        g_held = HeldProcess();
        return 0;
    }
    g_held.start = ProcessStartStamp(process.get());
    g_held.id = processId;
    g_held.process = std::move(process);
    return g_held.start;
}

} // namespace

HANDLE OpenToQuery(DWORD processId) {
    // The limited right reaches programs run as administrator, from Vista on;
    // XP knows only the full one.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    return process != nullptr ? process : OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
}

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
    identity->processStart = StartTimeOf(processId);
    return true;
}

void SysReleaseHeldProcess() {
    g_held = HeldProcess();
}

WindowState SysWindowState(WindowHandle window) {
    if (window == 0) {
        return WindowState::Gone;
    }
    // One request per hidden window and tick: a window that is gone reads as
    // style 0 with an error, where IsWindow first would ask the system twice.
    SetLastError(ERROR_SUCCESS);
    const LONG style = GetWindowLongW(Hwnd(window), GWL_STYLE);
    if (style == 0 && GetLastError() == ERROR_INVALID_WINDOW_HANDLE) {
        return WindowState::Gone;
    }
    return (style & WS_VISIBLE) != 0 ? WindowState::Shown : WindowState::Hidden;
}

void SysWatchHiddenWindows(bool on) {
    if (on) {
        g_watch.Start();
    } else {
        g_watch.Stop();
    }
}
