// Marks on the windows a run hides. A mark is window properties: the process
// id and the process's start time, since a process id can be reused, and
// whether the run has seen its hide done.
#include "target/window_marks_win32.h"

#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "target/process_run_win32.h"
#include "target/target_win32.h"
#include "target/window_marks.h"
#include "ui/handles_win32.h"

#include <windows.h>

namespace {

bool g_haveOwnStamp = false;
DWORD g_ownStamp = 0;

DWORD OwnStamp() {
    if (!g_haveOwnStamp) {
        g_ownStamp = ProcessStartStamp(GetCurrentProcess());
        g_haveOwnStamp = true;
    }
    return g_ownStamp;
}

struct Mark {
    DWORD process, start;
};

// Most windows carry no mark: one lookup tells.
bool ReadMark(HWND hwnd, Mark* mark) {
    mark->process =
        static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, kMarkProcessProperty)));
    if (mark->process == 0) {
        return false;
    }
    mark->start =
        static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, kMarkStartProperty)));
    return true;
}

void RemoveMark(HWND hwnd) {
    RemovePropW(hwnd, kMarkProcessProperty);
    RemovePropW(hwnd, kMarkStartProperty);
    RemovePropW(hwnd, kMarkSeenProperty);
}

bool RunHasEnded(const Mark& mark) {
    if (mark.process == GetCurrentProcessId()) {
        return mark.start != OwnStamp();
    }
    UniqueKernelHandle process(OpenToQuery(mark.process));
    if (!process) {
        // The limited right reaches the user's elevated programs too, so a
        // process that refuses even it is no run of the tool by this user:
        // another program holds the id the ended run left.
        return true;
    }
    DWORD code = 0;
    if (GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) {
        return true;
    }
    return ProcessStartStamp(process.get()) != mark.start;
}

} // namespace

bool RestoreIfOrphaned(HWND hwnd) {
    Mark mark;
    if (!ReadMark(hwnd, &mark) || !RunHasEnded(mark)) {
        return false;
    }
    NotifyRuntimeObserver("restore", 0, static_cast<int32_t>(reinterpret_cast<uintptr_t>(hwnd)), 0);
    // Shown where it is; a window shown already stays as it is. Shown before its
    // mark goes: a kill in between leaves a mark the next start clears, not a
    // hidden window that nothing names.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                     SWP_ASYNCWINDOWPOS);
    RemoveMark(hwnd);
    return true;
}

bool SysMarkHiddenProcess(WindowHandle window) {
    HWND hwnd = Hwnd(window);
    // Without its mark a window hidden now is lost if the tool is killed.
    if (!SetPropW(hwnd, kMarkProcessProperty,
                  reinterpret_cast<HANDLE>(uintptr_t{GetCurrentProcessId()}))) {
        TraceFailedCall("SetPropW", GetLastError());
        RemoveMark(hwnd);
        return false;
    }
    return true;
}

void SysMarkHiddenStart(WindowHandle window) {
    // Refused where the process was not, the mark still names an ended run.
    if (!SetPropW(Hwnd(window), kMarkStartProperty,
                  reinterpret_cast<HANDLE>(uintptr_t{OwnStamp()}))) {
        TraceFailedCall("SetPropW", GetLastError());
    }
}

void SysMarkSeenHidden(WindowHandle window, bool seen) {
    HWND hwnd = Hwnd(window);
    if (!seen) {
        RemovePropW(hwnd, kMarkSeenProperty);
    } else if (!SetPropW(hwnd, kMarkSeenProperty, reinterpret_cast<HANDLE>(uintptr_t{1}))) {
        TraceFailedCall("SetPropW", GetLastError());
    }
}

void SysUnmarkHidden(WindowHandle window) {
    RemoveMark(Hwnd(window));
}
