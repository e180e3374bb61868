// What wh_target_app takes from other test programs (wh_poke): the messages that
// make it hang or show and hide its own window, and the event that wakes it.
#pragma once
#include <windows.h>

// Posted: it stops taking messages, as a hung program does, until kWakeEvent is set.
constexpr UINT kTargetHang = WM_APP + 1;
// Sent: it shows or hides its own window, as a program does from its tray icon.
constexpr UINT kTargetShowItself = WM_APP + 2;
constexpr UINT kTargetHideItself = WM_APP + 3;
constexpr wchar_t kTargetWakeEvent[] = L"WhTargetAppWake";
