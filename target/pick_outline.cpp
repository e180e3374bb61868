// The pick's outline: the window it goes around and where its frame is.
#include "target/pick_outline.h"

#include "app/globals.h"

namespace {

WindowHandle g_around = 0;

// a * b / c, rounded to the nearest pixel, half away from zero.
int32_t ScaleRounded(int32_t a, int32_t b, int32_t c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = c / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

bool Within(const TargetRectangle& inner, const TargetRectangle& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

void TakeAway() {
    if (g_around != 0) {
        SysHideOutline();
    }
    g_around = 0;
}

} // namespace

TargetRectangle OutlineRectangle(const WindowFrame& frame) {
    const TargetRectangle& w = frame.window;
    const TargetRectangle& p = frame.physical;
    const TargetRectangle& v = frame.visibleFrame;
    const int32_t physicalWidth = p.right - p.left;
    const int32_t physicalHeight = p.bottom - p.top;
    // DWM gives physical pixels; a frame outside the window's physical rectangle
    // is in coordinates the tool cannot place.
    if (!frame.hasVisibleFrame || physicalWidth <= 0 || physicalHeight <= 0 || !Within(v, p)) {
        return w;
    }
    // Each edge keeps its distance from the window's edge, in the tool's pixels.
    const int32_t width = w.right - w.left;
    const int32_t height = w.bottom - w.top;
    return {w.left + ScaleRounded(v.left - p.left, width, physicalWidth),
            w.top + ScaleRounded(v.top - p.top, height, physicalHeight),
            w.right - ScaleRounded(p.right - v.right, width, physicalWidth),
            w.bottom - ScaleRounded(p.bottom - v.bottom, height, physicalHeight)};
}

void OutlineWindow(WindowHandle window) {
    if (window != 0 && window == g_around) {
        return;
    }
    WindowFrame frame;
    if (window == 0 || !SysReadFrame(window, &frame)) {
        TakeAway();
        return;
    }
    g_around = SysShowOutline(OutlineRectangle(frame)) ? window : 0;
}

void ReleaseOutline() {
    g_around = 0;
    SysReleaseOutline();
}
