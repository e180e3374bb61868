// The windows this run has hidden and not shown again, so that none is lost
// when the target changes, the tool ends, or it is killed.
#pragma once
#include "target/window_identity.h"

// True while the handle still names the window that `identity` was read from.
bool StillNames(WindowHandle window, const WindowIdentity& identity);

// Called before the window is hidden by F1 on `target` (itself or the window
// that owns it): it is marked, so that even a kill right after loses nothing,
// and a fatal end or a crash will show it again. `active`: the user was
// working in it. Windows remembered later lie above those remembered before.
// False when the system refuses the mark: a window not remembered before is
// not now.
bool RememberHidden(WindowHandle window, const WindowIdentity& identity, WindowHandle target,
                    bool active);
// The same in two halves around a hide that should come first: the mark's
// first half before it, which alone already makes the next start show the
// window if this run is killed (false when refused, and nothing is left); once
// the hide is asked for, the rest of the mark, and the window remembered.
bool MarkBeforeHide(WindowHandle window);
void RememberHiddenMarked(WindowHandle window, const WindowIdentity& identity, WindowHandle target,
                          bool active);
// Called once the window is shown again: its mark goes, whoever set it.
void ForgetHidden(WindowHandle window);
bool IsRememberedHidden(WindowHandle window);
// True when `owner` owns `window`, directly or through other owned windows.
bool IsOwnedBy(WindowHandle window, WindowHandle owner);
// Shows the remembered windows that the last F1 on `target` hid, and the
// target itself when it is remembered (the caller has checked that its handle
// still names the picked window), the lowest first, and forgets them; the one the user was
// working in is activated, or the target when none was. Returns how many the system refused to
// show, which stay remembered.
int32_t ShowRememberedHiddenWith(WindowHandle target);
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
