// The window's layout at its DPI: the window and its controls in 96-DPI pixels
// from the definition, scaled to the monitor's DPI, with the font, the pointers
// and the picture made for it; and the layout again when the window moves to a
// monitor of another scale.
#pragma once
#include "ui/window_state_win32.h"

// Where a new window of this row goes, outer rectangle, at the DPI of the
// monitor it goes to; that DPI becomes the layout's.
RECT PlaceNewWindow(const WindowRow& row);
// The control's rectangle in the window's client area at the layout's DPI.
RECT ControlBox(const ControlRow& row);
// A box of 96-DPI pixels at the layout's DPI, by its edges.
RECT ScaledRect(int left, int top, int width, int height);
// The DPI the window is laid out for.
int LayoutDpi();
// After the window exists: sized by its client area at the DPI the system gave
// it, with its icons for that DPI.
void FitNewWindowToItsDpi(const WindowRow& row);
// The system moved the window to a monitor of `dpi` and suggests `suggested`
// (null in a message made by hand: ignored). The window goes to its top-left
// corner, on the screen, sized by its client area.
void OnMainDpiChanged(UINT dpi, const RECT* suggested);
// A WM_DPICHANGED as the system sends it; one made by hand may lack the
// rectangle or carry a DPI no monitor has.
bool IsPlausibleDpiChange(UINT dpi, const RECT* suggested);
// The program icons at the sizes the system asks for the window's DPI.
void SetWindowIcons();

// 96-DPI pixels at the layout's DPI.
int ScaledLength(int length);
// The text's font at the layout's DPI.
HFONT ProgramFont();
// The font at the DPI of the layout: made again on each change.
void MakeProgramFont();
// The program's font at `dpi`, the caller's to delete; null where the stock
// font is made for that DPI.
HFONT MakeFontForDpi(int dpi);
