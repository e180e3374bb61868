// The actions the keys run, one row each; everything else about an action
// (its key's id, its button's caption, its stored value, its line in the key
// dialog) is made from its row.
#pragma once
#include "app/runtime.h"
#include "hotkeys/chosen_key.h"

struct DimArray;

// What one key does for the actions that share it, and what their buttons call it.
struct SharedKey {
    Subroutine run;
    const char* name; // UTF-8
};

struct HotkeyAction {
    ChosenKey defaultKey;
    const char* name;         // UTF-8, as its button and the key dialog say it
    int32_t button;           // the record id of its button, 0 when it has none
    const wchar_t* valueName; // where its key is kept when it is not the default
    Subroutine run;           // what its key does; its button is bound to the same
    const SharedKey* shared;  // null: its key is its own; else actions of the same may share one
};
// kActionCount rows; where they are defined the build holds them to that.
extern const HotkeyAction kHotkeyActions[];

// Whether actions a and b (row indexes) may have the same key.
inline bool MayShareKey(int a, int b) {
    return kHotkeyActions[a].shared != nullptr &&
           kHotkeyActions[a].shared == kHotkeyActions[b].shared;
}

// The rows' handlers in their order, as a constant array that HotkeyActions is
// filled from when the window is created.
extern const DimArray* const HotkeyActionTable;
