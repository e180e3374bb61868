// The drag that picks the target (its handlers are in ui/window_events.h), and
// what it leaves for the keys: the picked window and who it belonged to.
#pragma once
#include "target/window_identity.h"
#include "ui/window_events.h"

// The stored target's handle; "0" and nothing stored both give 0.
WindowHandle HandleFromText();
// The handle still names the window that was picked; "0", a closed window and
// a handle given to another window since do not.
bool StillPicked(WindowHandle window);
// Makes the window the target as a pick of it does: who it belongs to, its
// handle and its title in the title box.
void PickWindow(WindowHandle window);
// Who the picked window belonged to when the pick found it.
const WindowIdentity& PickedIdentity();
// A key in the middle of a drag ends it where it is, as a release would.
void EndPickForKey();
