// The start's restore of what killed runs hid (start_restore_win32.cpp).
#pragma once

// Shows again every window marked by a run that has ended, and removes its
// mark; windows marked by a run still going are left alone. It returns at once:
// the walk over the windows begins when the tool's window is up, on a thread of
// its own.
void SysShowWindowsOfEndedRuns();
