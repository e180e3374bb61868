// Hiding or showing a window where it is: the target update, used by the keys'
// handlers and the hidden set alike.
#pragma once
#include "target/target_system.h"

// SetWindowPos (asynchronous) with the window's own place and size read anew
// into TargetRect, so only the hide or show flag in `flags` changes. False when
// the system refuses it. Whether the window is a child (`*child`) is what the
// caller knows already, which spares the system a question before the
// request; it is asked after it, and `*child` says what the window is now.
bool UpdateInPlace(WindowHandle window, uint32_t flags, bool* child);
// The update with SWP_SHOWWINDOW: its own place and size, a top-level window on top; `activate`
// or not. False when the system refuses it.
bool ShowWindowInPlace(WindowHandle window, bool activate, bool* child);
