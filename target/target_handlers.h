// Picking the target window, hiding, showing and restoring it: the handlers of
// ui/window_events.h, and what the hotkeys and the hidden set share with them.
#pragma once
#include "target/target_system.h"
#include "ui/window_events.h"

// The target update with SWP_SHOWWINDOW for any window: its own place and size,
// on top; `activate` or not. False when the system refuses it.
bool ShowWindowInPlace(WindowHandle window, bool activate);
