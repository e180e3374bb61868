// Hiding or showing a window where it is: the target update, used by the keys'
// handlers and the hidden set alike.
#pragma once
#include "target/target_system.h"

// SetWindowPos (asynchronous) with the window's own place and size read anew
// into TargetRect, so only the hide or show flag in `flags` changes. False when
// the system refuses it.
bool UpdateInPlace(WindowHandle window, uint32_t flags);
// The update with SWP_SHOWWINDOW: its own place and size, on top; `activate`
// or not. False when the system refuses it.
bool ShowWindowInPlace(WindowHandle window, bool activate);
