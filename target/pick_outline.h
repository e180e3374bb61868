// The pick's outline: which window it goes around, and where that window's
// visible frame is in the tool's coordinates, whatever coordinates the system
// gives the frame in (pick_outline.cpp); what it asks of the system to read the
// frame and draw the outline (pick_outline_win32.cpp).
#pragma once
#include "target/target_system.h"

// Where a window is, for the pick's outline.
struct WindowFrame {
    TargetRectangle window{};   // GetWindowRect, in the tool's coordinates
    TargetRectangle physical{}; // the same rectangle in physical pixels
    // DWM's frame without the invisible resize borders, in physical pixels; a
    // top-level window on a system with DWM only.
    bool hasVisibleFrame = false;
    TargetRectangle visibleFrame{};
};
// False when the handle names no window.
bool SysReadFrame(WindowHandle window, WindowFrame* frame);
// The outline along the inside edges of `at` (the tool's coordinates), drawn
// with a window of the tool's own that never takes input or the focus; nothing
// is drawn on other programs' windows. False when it could not be drawn.
bool SysShowOutline(const TargetRectangle& at);
void SysHideOutline();
// The outline's windows go, at the end of each drag and with the tool's window.
void SysReleaseOutline();

// DWM's frame when it lies within the window and can be taken into the tool's
// coordinates edge by edge; the window's own rectangle otherwise.
TargetRectangle OutlineRectangle(const WindowFrame& frame);

// The outline around a window under the pointer; 0 takes it away. Moves within
// one window draw nothing new and ask the system nothing.
void OutlineWindow(WindowHandle window);
// The outline's windows go, at the end of each drag and with the tool's window.
void ReleaseOutline();
