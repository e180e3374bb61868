// A key combination as the user chooses it for an action.
#pragma once
#include <cstdint>

struct ChosenKey {
    int32_t modifiers;  // the bits of ui/modifier_keys.h, as RegisterSystemHotkey takes them
    int32_t virtualKey; // 0: no key
};

inline bool SameKey(ChosenKey a, ChosenKey b) {
    return a.modifiers == b.modifiers && a.virtualKey == b.virtualKey;
}
