// The system functions the target handlers call by name. Handles are 32-bit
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
// Lets the process of a top-level window take the foreground, which a window
// shown from its own thread needs past the system's foreground lock.
void SysAllowForeground(WindowHandle window);
bool SysIsWindow(WindowHandle window);

// Who a window belongs to. A handle that the system has given to a new window
// since names another process, thread or class, so the tool never acts on it.
constexpr int32_t kClassNameLimit = 256;
struct WindowIdentity {
    uint32_t process = 0;      // 0: no window
    uint32_t processStart = 0; // ms, low 32 bits; 0 where the process cannot be opened
    uint32_t thread = 0;
    char16_t className[kClassNameLimit] = {};
};
// False, with an empty identity, when the handle names no window. The process
// of the window read last is held open, so that a check of the same window
// again asks the system less; SysReleaseHeldProcess lets it go.
bool SysReadIdentity(WindowHandle window, WindowIdentity* identity);
void SysReleaseHeldProcess();

// The window's own visible style (a child of a hidden parent counts as shown).
enum class WindowState { Gone, Hidden, Shown };
WindowState SysWindowState(WindowHandle window);
// A child window is placed in its parent's client coordinates, counted from the
// right in a mirrored (right-to-left) parent: a rectangle read in screen
// coordinates is turned into those, with `left` and `top` what SetWindowPos
// takes; a top-level window's stays as it is.
void SysScreenToParent(WindowHandle window, TargetRectangle* rect);

// A mark on each window this run hides, naming the run (its process and start
// time), so that if the run is killed before it can show the window again, the
// next run can. It lives only on the window, as window properties.
constexpr wchar_t kMarkProcessProperty[] = L"WindowHider.HiddenBy.Process";
constexpr wchar_t kMarkStartProperty[] = L"WindowHider.HiddenBy.Start"; // ms, low 32 bits
// Set once the run has seen its hide done, cleared by a new hide: a marked
// window shown again with it set was shown by its own program.
constexpr wchar_t kMarkSeenProperty[] = L"WindowHider.HiddenBy.Seen";
// False, with nothing left of the mark, when the system refuses the properties
// (a window of a program running as administrator).
bool SysMarkHidden(WindowHandle window);
void SysMarkSeenHidden(WindowHandle window, bool seen);
// Removes the whole mark.
void SysUnmarkHidden(WindowHandle window);
// Shows again every window marked by a run that has ended, and removes its
// mark; windows marked by a run still going are left alone. It returns at once:
// the walk over the windows begins when the tool's window is up, on a thread of
// its own.
void SysShowWindowsOfEndedRuns();
// While on, WatchHiddenWindows (hidden_windows.h) runs a few times a second on
// the tool's thread.
void SysWatchHiddenWindows(bool on);

// The top-level window that holds `window` (itself when it is one); 0 stays 0.
WindowHandle SysRootWindow(WindowHandle window);
// The window's owner, 0 for none; a child window has none.
WindowHandle SysOwnerOf(WindowHandle window);
// A child window lives inside its parent (WS_CHILD).
bool SysIsChildWindow(WindowHandle window);
// The visible top-level windows that `owner` owns, directly or through other
// owned windows, topmost first: up to `limit` of them into `out`; returns how
// many there are, which may be more than `limit`.
int32_t SysVisibleOwnedWindows(WindowHandle owner, WindowHandle* out, int32_t limit);
// The window the user works in now (GetForegroundWindow), 0 for none.
WindowHandle SysForegroundWindow();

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
bool SysShowOutline(WindowHandle around, const TargetRectangle& at);
void SysHideOutline();
// The outline's window goes, with the tool's window.
void SysReleaseOutline();

// The pointer's position in screen coordinates.
void SysCursorPos(int32_t* x, int32_t* y);

constexpr uint32_t kSwpNoActivate = 0x0010;
constexpr uint32_t kSwpShowWindow = 0x0040;
constexpr uint32_t kSwpHideWindow = 0x0080;
// The request goes to the window's own thread instead of waiting for it, so a
// target whose program has stopped answering cannot freeze the tool.
constexpr uint32_t kSwpAsyncWindowPos = 0x4000;
