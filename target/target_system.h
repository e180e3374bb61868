// The system's window calls the target handlers make (target_system_win32.cpp;
// the native tests' fake system stands in for them). Handles are 32-bit
// values, as on the 32-bit system.
#pragma once
#include "app/globals.h"

#include <cstdint>

using WindowHandle = uint32_t;
// A handle the system gives as a pointer (an HWND, or the window layer's
// handle of a control), as the tool keeps it.
inline WindowHandle WindowHandleOf(const void* handle) {
    return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(handle));
}

WindowHandle SysWindowFromPoint(int32_t x, int32_t y);
// The window's title in UTF-16, up to `limit` units with the end; the units read.
int32_t SysGetWindowTitle(WindowHandle window, char16_t* buffer, int32_t limit);
// The bytes `units` of UTF-16 take in the system's ANSI code page (in 936, two
// for a Chinese character; one "?" for a character it cannot hold).
int32_t SysAnsiLength(const char16_t* text, int32_t units);
void SysSetCapture(WindowHandle window);
void SysReleaseCapture();
void SysGetWindowRect(WindowHandle window, TargetRectangle* rect);
// False when the system refuses: on Vista and later a window of a program
// running at a higher integrity level (as administrator) cannot be moved,
// hidden or shown by this one.
bool SysSetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y,
                     int32_t width, int32_t height, uint32_t flags);
// This thread gives the processors to the others for a moment (Sleep(1): a
// millisecond under Wine, up to a timer tick of about 16 ms on Windows), asking
// the system nothing: the target's thread takes the hide meanwhile, which every
// request from here would hold back on a machine with few processors. Only
// what follows the hide waits (the popups, the marks' second half, the greying).
void SysYieldToOtherThreads();
// Lets the process of a top-level window take the foreground, which a window
// shown from its own thread needs past the system's foreground lock; `process`
// is its process id, read before.
void SysAllowForeground(uint32_t process);
// A child window is placed in its parent's client coordinates, counted from the
// right in a mirrored (right-to-left) parent: a rectangle read in screen
// coordinates is turned into those, with `left` and `top` what SetWindowPos
// takes; a top-level window's stays as it is.
void SysScreenToParent(WindowHandle window, TargetRectangle* rect);

// The top-level window that holds `window` (itself when it is one); 0 stays 0.
WindowHandle SysRootWindow(WindowHandle window);
// The window's class name in UTF-16, up to `limit` units with the end; the
// units read (0 when it names no window).
int32_t SysGetClassName(WindowHandle window, char16_t* buffer, int32_t limit);
// True when `parent` holds a child window of class `className`.
bool SysHasChildOfClass(WindowHandle parent, const char16_t* className);
// The window's owner, 0 for none; a child window has none.
WindowHandle SysOwnerOf(WindowHandle window);
// A child window lives inside its parent (WS_CHILD).
bool SysIsChildWindow(WindowHandle window);
// Asked of a window with what the caller is looking for.
using WindowTest = bool (*)(WindowHandle window, WindowHandle about);
// The visible top-level windows that `test` takes with `about`, topmost first:
// up to `limit` of them into `out`; returns how many there are, which may be
// more than `limit`.
int32_t SysVisibleWindowsWhere(WindowTest test, WindowHandle about, WindowHandle* out,
                               int32_t limit);
// The window the user works in now (GetForegroundWindow), 0 for none.
WindowHandle SysForegroundWindow();

// The pointer's position in screen coordinates.
void SysCursorPos(int32_t* x, int32_t* y);

// A child keeps its place among its siblings: their Z order is its dialog's
// Tab order.
constexpr uint32_t kSwpNoZOrder = 0x0004;
constexpr uint32_t kSwpNoActivate = 0x0010;
constexpr uint32_t kSwpShowWindow = 0x0040;
constexpr uint32_t kSwpHideWindow = 0x0080;
// The request goes to the window's own thread instead of waiting for it, so a
// target whose program has stopped answering cannot freeze the tool.
constexpr uint32_t kSwpAsyncWindowPos = 0x4000;
