// What the system says of display scale: the DPI of a window or a monitor, and
// a window's rectangle in physical pixels. Each asks the newest function the
// system has (Windows 10 per window, 8.1 per monitor) and falls back to the one
// DPI of the whole screen on older systems.
#pragma once
#include <windows.h>

UINT DpiOfWindow(HWND hwnd);
// The one DPI of the whole screen, for which the system made its stock fonts.
UINT SystemDpi();
// The DPI of the monitor nearest to a rectangle in screen coordinates.
UINT DpiOfMonitorAt(const RECT& at);
// `asRead` is the window's GetWindowRect in the calling thread's coordinates;
// the same rectangle in physical pixels, as DWM gives its frame, whatever the
// thread's awareness. Before Windows 10, `asRead` itself.
RECT PhysicalWindowRect(HWND hwnd, const RECT& asRead);
// Asks that the title bar and borders of `hwnd` follow its DPI, where the
// window must ask it (Windows 10 1607 on, per-monitor aware v1); called at
// WM_NCCREATE. Under v2 they follow anyway; before 1607 they never do.
void ScaleNonClientWithDpi(HWND hwnd);
// The width and height that the title bar and borders of a window of these
// styles add at 96 DPI, whatever the system's DPI.
SIZE FrameAt96Dpi(DWORD style, DWORD exStyle);
// A system metric (SM_CXICON, say) at `dpi`.
int MetricForDpi(int index, UINT dpi);
