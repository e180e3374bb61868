// The actions the keys run, one row each; everything else about an action
// (its key's id, its button's caption, its stored value, its line in the key
// dialog) is made from its row.
#pragma once
#include "app/runtime.h"
#include "hotkeys/key_choice.h"

struct DimArray;

struct HotkeyAction {
    ChosenKey defaultKey;
    const char* name;         // UTF-8, as its button and the key dialog say it
    int32_t button;           // the record id of its button, 0 when it has none
    const wchar_t* valueName; // where its key is kept when it is not the default
    Subroutine run;           // what its key does; its button is bound to the same
};
// kActionCount rows; where they are defined the build holds them to that.
extern const HotkeyAction kHotkeyActions[];

// The rows' handlers in their order, as a constant array that HotkeyActions is
// filled from when the window is created.
extern const DimArray* const HotkeyActionTable;
