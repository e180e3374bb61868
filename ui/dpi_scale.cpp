// Lengths of the tool's window at a display scale.
#include "ui/dpi_scale.h"

int32_t ScaleForDpi(int32_t value, int32_t dpi) {
    if (dpi < 1 || dpi == kDefaultDpi) {
        return value;
    }
    const int64_t product = static_cast<int64_t>(value) * dpi;
    const int64_t half = kDefaultDpi / 2;
    const int64_t rounded =
        product >= 0 ? (product + half) / kDefaultDpi : -((-product + half) / kDefaultDpi);
    return static_cast<int32_t>(rounded);
}

ScaledBox ScaleBoxForDpi(int32_t left, int32_t top, int32_t width, int32_t height, int32_t dpi) {
    const int32_t l = ScaleForDpi(left, dpi);
    const int32_t t = ScaleForDpi(top, dpi);
    return {l, t, ScaleForDpi(left + width, dpi) - l, ScaleForDpi(top + height, dpi) - t};
}
