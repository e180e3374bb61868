// Telling one run of a process from another: a process id can be reused, its
// id with its start time cannot.
#pragma once
#include <windows.h>

// A process opened for its start time and exit code, with the least right that
// gives them; null when the system refuses both rights.
HANDLE OpenToQuery(DWORD processId);
// The process's start time in milliseconds, low 32 bits: with the id it names
// one run, since a process id can be reused. 0 when it cannot be read.
DWORD ProcessStartStamp(HANDLE process);
