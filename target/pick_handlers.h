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
// Who the picked window belonged to when the pick found it.
const WindowIdentity& PickedIdentity();
// The tool holds the picked window hidden (from F1 until F2 or its program
// shows it); the title box and 按钮1 grey meanwhile.
void NotePickedHidden(bool hidden);
bool PickedHiddenByTool();
// A key in the middle of a drag ends it where it is, as a release would.
void EndPickForKey();
