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

// The GUI thread's mark writes and the start's walk, on a thread of its own,
// take this lock, so that the walk never removes a mark this run has just set.
// It lives as long as the process: the walk may outlast every destructor.
class MarkLock {
  public:
    MarkLock() { InitializeCriticalSection(&section_); }
    MarkLock(const MarkLock&) = delete;
    MarkLock& operator=(const MarkLock&) = delete;
    CRITICAL_SECTION* get() { return &section_; }

  private:
    CRITICAL_SECTION section_;
};
MarkLock g_markLock;

class MarkLockScope {
  public:
    MarkLockScope() { EnterCriticalSection(g_markLock.get()); }
    ~MarkLockScope() { LeaveCriticalSection(g_markLock.get()); }
    MarkLockScope(const MarkLockScope&) = delete;
    MarkLockScope& operator=(const MarkLockScope&) = delete;
};

// Read once, under the mark lock.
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

bool ReadMark(HWND hwnd, Mark* mark) {
    mark->process =
        static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, kMarkProcessProperty)));
    mark->start =
        static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, kMarkStartProperty)));
    return mark->process != 0;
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

void RestoreIfOrphaned(HWND hwnd) {
    // Most windows carry no mark: one lookup, without the lock, tells.
    if (GetPropW(hwnd, kMarkProcessProperty) == nullptr) {
        return;
    }
    MarkLockScope lock;
    Mark mark;
    if (!ReadMark(hwnd, &mark) || !RunHasEnded(mark)) {
        return;
    }
    NotifyRuntimeObserver("restore", 0, static_cast<int32_t>(reinterpret_cast<uintptr_t>(hwnd)), 0);
    // Shown where it is; a window shown already stays as it is. Shown before its
    // mark goes: a kill in between leaves a mark the next start clears, not a
    // hidden window that nothing names.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                     SWP_ASYNCWINDOWPOS);
    RemoveMark(hwnd);
}

bool SysMarkHidden(WindowHandle window) {
    HWND hwnd = Hwnd(window);
    MarkLockScope lock;
    // Without its mark a window hidden now is lost if the tool is killed.
    if (!SetPropW(hwnd, kMarkProcessProperty,
                  reinterpret_cast<HANDLE>(uintptr_t{GetCurrentProcessId()})) ||
        !SetPropW(hwnd, kMarkStartProperty, reinterpret_cast<HANDLE>(uintptr_t{OwnStamp()}))) {
        TraceFailedCall("SetPropW", GetLastError());
        RemoveMark(hwnd);
        return false;
    }
    return true;
}

void SysMarkSeenHidden(WindowHandle window, bool seen) {
    HWND hwnd = Hwnd(window);
    MarkLockScope lock;
    if (!seen) {
        RemovePropW(hwnd, kMarkSeenProperty);
    } else if (!SetPropW(hwnd, kMarkSeenProperty, reinterpret_cast<HANDLE>(uintptr_t{1}))) {
        TraceFailedCall("SetPropW", GetLastError());
    }
}

void SysUnmarkHidden(WindowHandle window) {
    MarkLockScope lock;
    RemoveMark(Hwnd(window));
}
