// Hiding or showing a window where it is, with its own place and size.
#include "target/window_update.h"

#include "app/value_rules.h"

namespace {

// SetWindowPos with the place and size just read into TargetRect, so a window
// keeps where it was and only the hide or show flag changes. False when the
// system refuses it.
bool PlaceFromTargetRect(WindowHandle window, uint32_t flags) {
    const double width = static_cast<double>(TargetRect->right) - TargetRect->left;
    const double height = static_cast<double>(TargetRect->bottom) - TargetRect->top;
    // A child (a button of another program) would move by its parent's offset
    // if its screen rectangle went back as it was read.
    TargetRectangle place = *TargetRect;
    SysScreenToParent(window, &place);
    return SysSetWindowPos(window, 0, place.left, place.top, RealToInt32(width),
                           RealToInt32(height), flags | kSwpAsyncWindowPos);
}

} // namespace

bool UpdateInPlace(WindowHandle window, uint32_t flags) {
    SysGetWindowRect(window, TargetRect);
    return PlaceFromTargetRect(window, flags);
}

bool ShowWindowInPlace(WindowHandle window, bool activate) {
    return UpdateInPlace(window, activate ? kSwpShowWindow : kSwpShowWindow | kSwpNoActivate);
}
