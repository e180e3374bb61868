// Lengths of the tool's window at a display scale: the window is laid out in
// 96-DPI pixels, and every length goes to the DPI of the monitor it is on.
#pragma once
#include <cstdint>

constexpr int32_t kDefaultDpi = 96;

// a * b / c, rounded half away from zero as the system's MulDiv rounds; c > 0.
int32_t MulDivRounded(int32_t a, int32_t b, int32_t c);

// `value` 96-DPI pixels at `dpi`, rounded as MulDivRounded; a DPI below 1 leaves the value as it
// is.
int32_t ScaleForDpi(int32_t value, int32_t dpi);

struct ScaledBox {
    int32_t left, top, width, height;
};
// A box at `dpi` by its edges, so that boxes side by side at 96 DPI stay side
// by side, with no gap or overlap from rounding each width alone.
ScaledBox ScaleBoxForDpi(int32_t left, int32_t top, int32_t width, int32_t height, int32_t dpi);
