// Who a window belongs to and whether it is shown, on Win32.
#include "target/process_run_win32.h"
#include "target/target_win32.h"
#include "target/window_identity.h"
#include "ui/handles_win32.h"

#include <utility>

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "class names are read as UTF-16");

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

bool SysReadOwnership(WindowHandle window, WindowIdentity* identity) {
    *identity = WindowIdentity();
    HWND hwnd = Hwnd(window);
    DWORD processId = 0;
    const DWORD thread = window != 0 ? GetWindowThreadProcessId(hwnd, &processId) : 0;
    if (thread == 0 || processId == 0) {
        return false;
    }
    const DWORD atom = GetClassLongW(hwnd, GCW_ATOM);
    if (atom == 0) {
        return false;
    }
    identity->process = processId;
    identity->thread = thread;
    identity->classAtom = atom;
    identity->processStart = StartTimeOf(processId);
    return true;
}

bool SysReadIdentity(WindowHandle window, WindowIdentity* identity) {
    if (!SysReadOwnership(window, identity)) {
        return false;
    }
    HWND hwnd = Hwnd(window);
    auto* name = reinterpret_cast<wchar_t*>(identity->className);
    if (GetClassNameW(hwnd, name, kClassNameLimit) == 0) {
        *identity = WindowIdentity();
        return false;
    }
    identity->child = SysIsChildWindow(window);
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
