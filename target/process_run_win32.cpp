// Telling one run of a process from another: its id with its start time.
#include "target/process_run_win32.h"

HANDLE OpenToQuery(DWORD processId) {
    // The limited right reaches programs run as administrator, from Vista on;
    // XP knows only the full one.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    return process != nullptr ? process : OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
}

DWORD ProcessStartStamp(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return 0;
    }
    ULARGE_INTEGER t;
    t.LowPart = created.dwLowDateTime;
    t.HighPart = created.dwHighDateTime;
    return static_cast<DWORD>(t.QuadPart / 10000);
}
