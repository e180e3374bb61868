// Hotkey registration at start, the dispatch of a key press, and the keys the
// user chooses.
#pragma once
#include "hotkeys/key_choice.h"
#include "ui/window_events.h"

// The dialog's OK: takes the keys, each new one before the old one goes, and
// keeps them for the next start. False, with why in `message`, when a key is
// refused or another program holds it; then every action keeps its old key.
// False too when they could not be kept: then they apply for this run.
bool TryChosenKeys(const ChosenKey keys[kActionCount], KeyText* message);
