// Hiding or showing a window where it is, with its own place and size.
#include "target/window_update.h"

#include "app/value_rules.h"

namespace {

// SetWindowPos with the place and size just read into TargetRect, so a window
// keeps where it was and only the hide or show flag changes. False when the
// system refuses it.
bool PlaceFromTargetRect(WindowHandle window, uint32_t flags, bool child) {
    const double width = static_cast<double>(TargetRect->right) - TargetRect->left;
    const double height = static_cast<double>(TargetRect->bottom) - TargetRect->top;
    // A child (a button of another program) would move by its parent's offset
    // if its screen rectangle went back as it was read.
    TargetRectangle place = *TargetRect;
    if (child) {
        SysScreenToParent(window, &place);
    }
    // A top-level window comes on top; a child keeps its place among its
    // siblings, which is the Tab order of the program's dialog.
    const uint32_t zOrder = child ? kSwpNoZOrder : 0;
    return SysSetWindowPos(window, 0, place.left, place.top, RealToInt32(width),
                           RealToInt32(height), flags | zOrder | kSwpAsyncWindowPos);
}

} // namespace

Placed HideOrShowInPlace(WindowHandle window, uint32_t flags, bool child) {
    SysGetWindowRect(window, TargetRect);
    const TargetRectangle read = *TargetRect;
    if (!PlaceFromTargetRect(window, flags, child)) {
        return {false, child};
    }
    // Asked after the request: a window made a child since, or one no longer,
    // is placed again (hidden, or shown a moment at a wrong place).
    const bool now = SysIsChildWindow(window);
    if (now == child) {
        return {true, child};
    }
    *TargetRect = read;
    return {PlaceFromTargetRect(window, flags, now), now};
}
