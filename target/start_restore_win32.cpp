// The start's walk over every window for the marks that ended runs left: begun
// once the tool's window is up, in short steps when the message loop has
// nothing to do, so that the window does not wait for it and the tool answers
// between its steps.
#include "target/start_restore_win32.h"

#include "app/grown_block.h"
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "target/start_restore.h"
#include "target/window_marks_win32.h"

namespace {

// Top-level windows a step looks at, each with all its descendants: a few
// requests to the system each, none of which waits on another program, so a
// step takes a millisecond or two.
constexpr int32_t kWindowsPerStep = 32;

// The top-level windows as the walk began, walked from the first (the highest).
struct Walk {
    GrowingBlock<HWND> windows;
    int32_t next = 0;
};
Walk g_walk;

BOOL CALLBACK Collect(HWND hwnd, LPARAM) {
    g_walk.windows.Add(hwnd, g_walk.windows.room * 2 + 256);
    return TRUE;
}

BOOL CALLBACK VisitChild(HWND hwnd, LPARAM restored) {
    if (RestoreIfOrphaned(hwnd)) {
        *reinterpret_cast<bool*>(restored) = true;
    }
    return TRUE;
}

// A step ends early after a window it showed, so that the loop takes what came
// meanwhile (a close among it) before the walk goes on.
bool WalkStep() {
    if (g_walk.windows.items == nullptr) {
        EnumWindows(Collect, 0); // the first step: the list, in one request
        if (g_walk.windows.count != 0) {
            return true;
        }
    }
    bool restored = false;
    for (int32_t k = 0; k < kWindowsPerStep && !restored && g_walk.next < g_walk.windows.count;
         ++k) {
        HWND hwnd = g_walk.windows.items[g_walk.next++];
        restored = RestoreIfOrphaned(hwnd);
        // Every descendant, not only the direct children.
        EnumChildWindows(hwnd, VisitChild, reinterpret_cast<LPARAM>(&restored));
    }
    if (g_walk.next < g_walk.windows.count) {
        return true;
    }
    StopRestoreWalk();
    return false;
}

} // namespace

void SysShowWindowsOfEndedRuns() {
    // Every request of the walk would compete with the window's own on the way up.
    StopRestoreWalk();
    SetIdleWork(WalkStep, StopRestoreWalk);
}

void StopRestoreWalk() {
    g_walk.windows.Free();
    g_walk = Walk();
}
