// The modifier keys as one set of bits, for the mouse's key state and the
// keys the user chooses alike.
#pragma once
#include <cstdint>

constexpr int32_t kModControl = 1;
constexpr int32_t kModShift = 2;
constexpr int32_t kModAlt = 4;
constexpr int32_t kModWin = 8; // chosen keys only: the mouse's key state leaves it out
