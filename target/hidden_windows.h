// The windows this run has hidden and not shown again, so that none is lost
// when the target changes, the tool ends, or it is killed.
#pragma once
#include "target/window_identity.h"

// True while the handle still names the window that `identity` was read from.
bool StillNames(WindowHandle window, const WindowIdentity& identity);

// What the hide of an F1's target found: whether the window went and, when it
// did, whether it is a child now and the window the user was working in once
// the hide was on its way.
struct Kept {
    bool done;
    bool child;
    WindowHandle active;
};
// Hides the target of an F1 where it is and keeps it, so that closing, a fatal
// end or a crash shows it again. Before the request only what it cannot do
// without: the mark's first half, which alone already makes the next start
// show the window if this run is killed. Once the request is on its way the
// processors go to the target's thread a moment, then the rest of the mark
// goes on and the window is remembered, above those remembered before. A
// refusal of the mark or of the hide leaves the window neither marked nor
// remembered. Whether it is a child is the identity's, as the pick read it.
Kept HideAndKeep(WindowHandle window, const WindowIdentity& identity);
// Hides and keeps the windows an F1 on `target` takes with it (`windows`,
// topmost first; each it passes over becomes 0): each is marked and
// remembered before any is hidden, the lowest first, so that each lies above
// those before it; `active` is the window the user was working in. A window
// the system refuses to mark or hide is left neither marked nor remembered.
// Returns how many it refused.
int32_t HideAndKeepWith(WindowHandle target, WindowHandle* windows, int32_t count,
                        WindowHandle active);
// Shows the window where it is, `activate` or not; once the system takes the
// request, a remembered window's mark goes and the set lets it go. False when
// the system refuses: a remembered window stays so.
bool ShowAndLetGo(WindowHandle window, bool child, bool activate);
bool IsRememberedHidden(WindowHandle window);
// True while this run keeps any window hidden.
bool AnyRememberedHidden();
// True when `owner` owns `window`, directly or through other owned windows.
bool IsOwnedBy(WindowHandle window, WindowHandle owner);
// Shows the remembered windows that the last F1 on `target` hid, and the
// target itself when it is remembered (the caller has checked that its handle
// still names the picked window), the lowest first, and forgets them; the one the user was
// working in is activated, or the target when none was. Returns how many the system refused to
// show, which stay remembered.
int32_t ShowRememberedHiddenWith(WindowHandle target);
// The window that the latest F1 still undone hid as its target, 0 for none:
// where F2 goes back to. What the watch would forget (a window gone, or taken
// back by its program) is forgotten first, and so is a target whose handle
// names another window now.
WindowHandle LastHiddenTarget();
// Shows every remembered window that is still the one hidden, removes its
// mark, then forgets them all. A window whose hide is still on its way to a
// program that is not answering looks shown now, so it is shown all the same.
void ShowEveryRememberedWindow();
// Looks at each remembered window. A window shown again after its hide was
// seen done was shown by its own program, which owns it again: it is forgotten
// and its mark goes, so that neither closing nor the next start shows it. A
// window still shown whose hide was never seen done belongs to a program that
// is not answering yet, and stays remembered. A window gone is forgotten.
void WatchHiddenWindows();
