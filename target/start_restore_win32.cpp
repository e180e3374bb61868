// The start's walk over every window for the marks that ended runs left: begun
// once the tool's window is up, on a thread of its own, so that the window does
// not wait for it and the tool answers while it runs.
#include "target/start_restore_win32.h"

#include "app/runtime_win32.h"
#include "target/start_restore.h"
#include "target/window_marks_win32.h"
#include "ui/handles_win32.h"

#include <windows.h>

namespace {

// Each step of the walk is a few requests to the system that wait on no other
// program, so a stop is quick; this only bounds a wait that should not come.
constexpr DWORD kStopWaitMs = 10000;

// Started and stopped on the GUI thread only.
UniqueKernelHandle g_walk;
// Set by the GUI thread to stop the walk; read by the walk.
volatile LONG g_stop = 0;

bool Stopping() {
    return InterlockedCompareExchange(&g_stop, 0, 0) != 0;
}

BOOL CALLBACK VisitChild(HWND hwnd, LPARAM) {
    RestoreIfOrphaned(hwnd);
    return !Stopping();
}

BOOL CALLBACK VisitTopLevel(HWND hwnd, LPARAM) {
    RestoreIfOrphaned(hwnd);
    // Every descendant, not only the direct children.
    if (!Stopping()) {
        EnumChildWindows(hwnd, VisitChild, 0);
    }
    return !Stopping();
}

DWORD WINAPI Walk(void*) {
    EnumWindows(VisitTopLevel, 0);
    return 0;
}

// Nothing waits for the restored windows to show: each show is a request that
// waits in its program's queue, so a program that is not answering shows its
// window when it takes its messages again, and holds back nothing meanwhile.
void StartWalk() {
    StopRestoreWalk();
    InterlockedExchange(&g_stop, 0);
    g_walk.reset(CreateThread(nullptr, 0, Walk, nullptr, 0, nullptr));
    if (!g_walk) {
        // Without a thread the walk runs here: late is better than never.
        TraceFailedCall("CreateThread", GetLastError());
        Walk(nullptr);
        return;
    }
    SetBackgroundWorkEnd(StopRestoreWalk);
}

} // namespace

void SysShowWindowsOfEndedRuns() {
    // Every request of the walk would compete with the window's own on the way up.
    SetFirstIdleWork(StartWalk);
}

bool RestoreWalkEnded(DWORD milliseconds) {
    if (g_walk && WaitForSingleObject(g_walk.get(), milliseconds) == WAIT_OBJECT_0) {
        g_walk.reset();
    }
    return !g_walk;
}

void StopRestoreWalk() {
    if (!g_walk) {
        return;
    }
    InterlockedExchange(&g_stop, 1);
    const DWORD waited = WaitForSingleObject(g_walk.get(), kStopWaitMs);
    if (waited != WAIT_OBJECT_0) {
        // Left to the process's end; a step cut short there loses no window.
        TraceFailedCall("WaitForSingleObject", waited == WAIT_FAILED ? GetLastError() : waited);
    }
    g_walk.reset();
}
