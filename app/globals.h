// The five globals the handlers share. They exist from InitGlobals until
// ReleaseGlobals and are touched only on the GUI thread. Their shapes (arrays
// as DimArray blocks, the target's handle as decimal text) are kept as the
// program is defined; the user sees none of it.
#pragma once
#include "app/dim_array.h"
#include "app/runtime.h"
#include "app/value_rules.h"

#include <cstdint>

struct TargetRectangle {
    int32_t left, top, right, bottom;
};

// The actions the hotkeys run; hotkeys/hotkey_actions.cpp has a row for each.
constexpr int kActionCount = 3;

extern DimArray* HotkeyIds;        // int32 x kActionCount: ids of the registered hotkeys
extern DimArray* HotkeyActions;    // Subroutine x kActionCount
extern int32_t PickActive;         // 1 while a drag-pick is in progress
extern DimArray* TargetHandleText; // Text x 2: element 1 is the target's handle
extern TargetRectangle* TargetRect;

void InitGlobals();
void ReleaseGlobals();
