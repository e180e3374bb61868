// The start's walk over every window for the marks that ended runs left, on a
// thread of its own. SysShowWindowsOfEndedRuns sets it to begin when the message
// loop first has nothing to do (RunFirstIdleWork).
#pragma once
#include <windows.h>

// Waits up to `milliseconds` for the walk to end by itself; true once it has
// ended (its thread's handle is then let go), or when none was started.
bool RestoreWalkEnded(DWORD milliseconds);
// Asks the walk to stop and waits for it; the runtime's shutdown does this.
void StopRestoreWalk();
