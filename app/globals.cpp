// The five globals: made at start, released by the exit callback.
#include "app/globals.h"

#include <cstring>

DimArray* HotkeyIds = nullptr;
DimArray* HotkeyActions = nullptr;
int32_t PickActive = 0;
DimArray* TargetHandleText = nullptr;
TargetRectangle* TargetRect = nullptr;

// NewVector zero-fills the three arrays. TargetRect is cleared by hand because AllocBlock does not
// zero.
void InitGlobals() {
    HotkeyIds = NewVector(kActionCount, sizeof(int32_t));
    HotkeyActions = NewVector(kActionCount, sizeof(Subroutine));
    TargetHandleText = NewVector(2, sizeof(Text));
    TargetRect = static_cast<TargetRectangle*>(AllocBlock(sizeof(TargetRectangle)));
    std::memset(TargetRect, 0, sizeof(TargetRectangle));
}

void ReleaseGlobals() {
    FreeBlock(HotkeyIds);
    FreeBlock(HotkeyActions);
    // Each Text element owns its own block, so those go before the array that holds them. Elements
    // never set are still null, which FreeBlock ignores.
    const ArrayCount texts = ArrayCountAndData(TargetHandleText);
    for (int32_t k = 1; k <= texts.count; ++k) {
        FreeBlock(Element<Text>(TargetHandleText, k));
    }
    FreeBlock(TargetHandleText);
    FreeBlock(TargetRect);
}
