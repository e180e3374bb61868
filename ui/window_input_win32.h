// The window layer's input and focus: events raised for the handlers, the
// buttons' hot state, the keyboard rules and where the focus goes.
#pragma once
#include "ui/window_state_win32.h"

void RaisePlainEvent(int32_t recordId, EventKind event);
// The mouse event of a mouse message; a move where the pointer did not move
// raises nothing.
void RaiseMouseMessage(ControlState& control, UINT message, LPARAM lParam);
LRESULT RaiseFeedbackEvent(const ControlState& control, WPARAM wParam, LPARAM lParam);

void SetHot(ControlState& control, bool hot);
void OnButtonMouseMove(ControlState& control, WPARAM keys);
void OnButtonEnable(ControlState& control, bool enabled);

// The main window got the focus: back to the control that had it, or the
// first button that can take it.
void OnMainSetFocus();

// The tool left the foreground (or came to it).
void OnMainActivateApp(bool active);

// Something was just cancelled: if with Esc, that Esc held on or pressed again
// at once does not close the tool.
void QuietEscAfterCancel();

// The look at a queued message before it is dispatched: true when it was
// consumed (Esc, Tab, Shift+Tab, Shift during a drag).
bool PreTranslateProgramMessage(MSG* msg);
