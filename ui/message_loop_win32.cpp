// The runtime's window operations on Win32: loading the window, the message
// loop and processing pending events, each message past the keyboard rules.
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "ui/window_input_win32.h"
#include "ui/window_layer_win32.h"

#include <windows.h>

namespace {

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

void ProcessPendingEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) {
            return;
        }
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            return;
        }
        Dispatch(&msg);
    }
}
