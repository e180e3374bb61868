// The start's walk over every window for the marks that ended runs left, in
// steps on the GUI thread. SysShowWindowsOfEndedRuns sets it as the message
// loop's idle work (SetIdleWork).
#pragma once
#include <windows.h>

// Ends the walk where it is and lets go of its list; the windows it had not
// reached keep their marks for the next start. The runtime's shutdown does this.
void StopRestoreWalk();
