// What the target's Win32 files share: a window handle as an HWND and back, and the
// start time that tells one run of a process from another.
#pragma once
#include "target/target_system.h"

#include <windows.h>

inline HWND Hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}
inline WindowHandle WindowHandleOf(HWND hwnd) {
    return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(hwnd));
}

// The process's start time in milliseconds, low 32 bits: with the id it names
// one run, since a process id can be reused. 0 when it cannot be read.
DWORD ProcessStartStamp(HANDLE process);
