// What the target's Win32 files share: a window handle as an HWND and back, and the
// opening and start time that tell one run of a process from another.
#pragma once
#include "target/target_system.h"

#include <windows.h>

inline HWND Hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}

// A process opened for its start time and exit code, with the least right that
// gives them; null when the system refuses both rights.
HANDLE OpenToQuery(DWORD processId);
// The process's start time in milliseconds, low 32 bits: with the id it names
// one run, since a process id can be reused. 0 when it cannot be read.
DWORD ProcessStartStamp(HANDLE process);
