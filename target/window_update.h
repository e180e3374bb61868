// Hiding or showing a window where it is: the one request the hidden set makes
// of a window it hides or shows.
#pragma once
#include "target/target_system.h"

// What a hide or show in place found: whether the system took the request, and
// whether the window is a child now.
struct Placed {
    bool done;
    bool child;
};

// SetWindowPos (asynchronous) with the window's own place and size read anew
// into TargetRect, so only the hide or show flag in `flags` changes; refused
// when the system refuses it. `child` is what the caller knows already, which
// spares the system a question before the request; it is asked after it.
Placed HideOrShowInPlace(WindowHandle window, uint32_t flags, bool child);
