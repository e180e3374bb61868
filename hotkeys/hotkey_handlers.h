// Hotkey registration at start and the dispatch of a key press.
#pragma once
#include "ui/window_events.h"

struct DimArray;

// HideTarget, ShowTarget, ToggleToolWindow: the actions of F1, F2 and F3.
extern const DimArray* const HotkeyActionTable;
