// The runtime's window operations on Win32: loading the window, the message
// loop, each message past the keyboard rules, and a call after the waiting ones.
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "ui/window_input_win32.h"
#include "ui/window_layer_win32.h"
#include "ui/window_state_win32.h"

#include <windows.h>

namespace {

constexpr UINT_PTR kAfterPendingTimer = 0x5749;
Subroutine g_afterPending = nullptr;

void CALLBACK RunAfterPending(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    const Subroutine call = g_afterPending;
    g_afterPending = nullptr;
    if (call != nullptr) {
        call();
    }
}

void Dispatch(MSG* msg) {
    if (!PreTranslateProgramMessage(msg)) {
        TranslateMessage(msg);
        DispatchMessageW(msg);
    }
}

} // namespace

void LoadWindow(int32_t windowId) {
    SetLastError(0);
    if (!InitWindowLayer()) {
        ReportRuntimeError(kErrorRuntimeStart, "the window layer cannot start", GetLastError());
    }
    if (!CreateWindowFromDefinition(windowId)) {
        ReportRuntimeError(kErrorWindowCreation, "the window cannot be created", GetLastError());
    }
}

void RunMessageLoop() {
    if (!AnyProgramWindow()) {
        return;
    }
    SetMessageLoopEntered();
    MSG msg;
    for (;;) {
        // Nothing waiting, not even a paint: the window is up, and the idle
        // work takes a step.
        while (IdleWorkPending() && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            RunIdleStep();
        }
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            break;
        }
        Dispatch(&msg);
    }
    SetQuitCode(static_cast<int32_t>(msg.wParam));
}

void RunAfterPendingEvents(Subroutine call) {
    g_afterPending = call;
    // The queue gives a timer's message only when nothing else waits, input
    // and paints included. It goes with the window.
    if (SetTimer(g_window.hwnd, kAfterPendingTimer, USER_TIMER_MINIMUM, RunAfterPending) == 0) {
        TraceFailedCall("SetTimer", GetLastError());
        g_afterPending = nullptr;
        call();
    }
}
