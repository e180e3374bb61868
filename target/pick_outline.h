// The pick's outline: which window it goes around, and where that window's
// visible frame is in the tool's coordinates, whatever coordinates the system
// gives the frame in.
#pragma once
#include "target/target_system.h"

// DWM's frame when it lies within the window and can be taken into the tool's
// coordinates edge by edge; the window's own rectangle otherwise.
TargetRectangle OutlineRectangle(const WindowFrame& frame);

// The outline around a window under the pointer; 0 takes it away. Moves within
// one window draw nothing new and ask the system nothing.
void OutlineWindow(WindowHandle window);
// The outline's windows go, at the end of each drag and with the tool's window.
void ReleaseOutline();
