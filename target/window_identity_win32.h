// Who a window belongs to on Win32: what the marks and the identity share.
#pragma once
#include <windows.h>

// The process's start time in milliseconds, low 32 bits: with the id it names
// one run, since a process id can be reused. 0 when it cannot be read.
DWORD ProcessStartStamp(HANDLE process);
