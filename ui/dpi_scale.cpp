// Lengths of the tool's window at a display scale.
#include "ui/dpi_scale.h"

// For example, MulDivRounded(-3, 150, 96): the product is -450 and half is 48, giving -((450 + 48)
// / 96) = -5, which is -4.6875 rounded away from zero.
int32_t MulDivRounded(int32_t a, int32_t b, int32_t c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = c / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

int32_t ScaleForDpi(int32_t value, int32_t dpi) {
    if (dpi < 1 || dpi == kDefaultDpi) {
        return value;
    }
    return MulDivRounded(value, dpi, kDefaultDpi);
}

ScaledBox ScaleBoxForDpi(int32_t left, int32_t top, int32_t width, int32_t height, int32_t dpi) {
    const int32_t l = ScaleForDpi(left, dpi);
    const int32_t t = ScaleForDpi(top, dpi);
    // For left 1 and width 1 at 144 DPI: l = 2, the right edge 2 scales to 3, so the width is 1,
    // where scaling the width alone would give 2.
    return {l, t, ScaleForDpi(left + width, dpi) - l, ScaleForDpi(top + height, dpi) - t};
}
