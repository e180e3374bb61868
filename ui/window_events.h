// The program's handlers that the main window's events run. The window
// definition binds them by name; target/ and hotkeys/ define them.
#pragma once
#include "ui/modifier_keys.h"

#include <cstdint>

// Before the window is created: sets the windows that runs which have ended
// left hidden to be shown again, beside the window once it is up.
void OnMainWindowLoading();
// The window and its controls exist: the hotkeys and the drag handle's picture.
void OnMainWindowCreated();
// The window will be destroyed, or the session ends (the process is ended
// without it): every window the tool hid is shown again.
void OnMainWindowClosing();
// The window menu's "显示全部隐藏的窗口", and the system asking whether the
// session may end, before it ends any program (so that a program's own
// question, "save changes?", is seen): every window the tool hid is shown
// again; the tool goes on, and the pick stays.
void ShowEveryHiddenWindow();

// The window menu's "选择按键": the dialog that chooses the keys.
void OnChooseKeys();
// The window menu's "开机时启动": checked while the user's start-up programs
// name this executable. Showing it reads the registry afresh; choosing it adds
// the tool there or removes it.
void ShowStartWithWindows();
void OnStartWithWindows();

void HideTarget();
void ShowTarget();
// One key for hiding and showing: hides the pick while it is shown, and shows
// what the tool hid otherwise.
void ToggleTarget();
void ToggleToolWindow();

// A hotkey press, delivered to the label as its feedback message (id, 0).
void OnHotkeyFeedback(int32_t id, int32_t unused);

// Mouse events carry the key state: a bit of ui/modifier_keys.h for each key
// held down.
void OnPickPress(int32_t x, int32_t y, int32_t keyState);
void OnPickMove(int32_t x, int32_t y, int32_t keyState);
void OnPickRelease(int32_t x, int32_t y, int32_t keyState);
// The pick's mouse capture was taken away before the release.
void OnPickCaptureLost();
// Esc during the drag: the target stays what it was before the press.
void OnPickCancel();
