// The pick's outline: the window it goes around and where its frame is.
#include "target/pick_outline.h"

#include "app/globals.h"
#include "ui/dpi_scale.h"

namespace {

WindowHandle g_around = 0;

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
    return {w.left + MulDivRounded(v.left - p.left, width, physicalWidth),
            w.top + MulDivRounded(v.top - p.top, height, physicalHeight),
            w.right - MulDivRounded(p.right - v.right, width, physicalWidth),
            w.bottom - MulDivRounded(p.bottom - v.bottom, height, physicalHeight)};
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
