// The window layer's painting: labels, the picture box, the owner-drawn
// buttons and the main window's background.
#pragma once
#include "ui/window_state_win32.h"

// Where a label's text sits: one line, at the left, centred from top to bottom.
constexpr UINT kLabelTextLayout = DT_NOCLIP | DT_LEFT | DT_SINGLELINE | DT_VCENTER;

void PaintLabel(HWND hwnd, const ControlState& control);
void PaintPictureBox(HWND hwnd, const ControlState& control);
void DrawOwnerButton(const DRAWITEMSTRUCT& item);
void PaintMainBackground(HWND hwnd, HDC dc);
