// The modifier keys as one set of bits, for the mouse's key state and the
// keys the user chooses alike, and the system's other encodings of them.
#pragma once
#include <cstdint>

constexpr int32_t kModControl = 1;
constexpr int32_t kModShift = 2;
constexpr int32_t kModAlt = 4;
constexpr int32_t kModWin = 8; // chosen keys only: the mouse's key state leaves it out

// An encoding's bit for Control, Shift, Alt and Win, in that order (0 where
// it has none).
using ModifierEncoding = uint8_t[4];
extern const ModifierEncoding kModifierBits; // the bits above

// The modifiers that `flags` holds in encoding `from`, in encoding `to`.
int32_t RecodeModifiers(int32_t flags, const ModifierEncoding& from, const ModifierEncoding& to);
