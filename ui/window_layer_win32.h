// The window layer: makes the window definition real on Win32. The message
// loop starts and ends it; the tests look at it through these too.
#pragma once
#include <windows.h>

#include <cstdint>

// A window class of this program, registered the first time it is asked for;
// the window paints its own background.
bool RegisterClassOnce(const wchar_t* name, WNDPROC proc, UINT style);

// Common controls and the window classes; hands the layer's end to the runtime.
bool InitWindowLayer();
void ReleaseWindowLayer();

// Raises the loading event, creates the window of that definition with its
// controls, runs its created event, then shows it. False when there is no such
// definition or creation fails.
bool CreateWindowFromDefinition(int32_t windowId);

bool AnyProgramWindow();
// From now on the end of the last window posts the quit request.
void SetMessageLoopEntered();

// Destroys the program's windows without raising their events (fatal end).
void DestroyProgramWindowsSilently();
