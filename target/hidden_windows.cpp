// The set of windows this run has hidden: remembered, marked, watched, shown again.
#include "target/hidden_windows.h"

#include "app/grown_block.h"
#include "app/runtime.h"
#include "target/window_marks.h"
#include "target/window_update.h"
#include "target/window_watch.h"

namespace {

struct Hidden {
    WindowHandle window;
    WindowIdentity identity;
    bool seenHidden;     // the hide has been seen done
    WindowHandle target; // the last F1 that hid it was on this window
    uint32_t height;     // its place in the Z order when hidden: higher is above
    bool active;         // the user was working in it
};

// A small growable set in a block of its own; a boss key hides a handful.
GrowingBlock<Hidden> g_hidden;
uint32_t g_nextHeight = 0;

int32_t IndexOf(WindowHandle window) {
    for (int32_t k = 0; k < g_hidden.count; ++k) {
        if (g_hidden.items[k].window == window) {
            return k;
        }
    }
    return -1;
}

void RemoveAt(int32_t at) {
    g_hidden.items[at] = g_hidden.items[--g_hidden.count];
    if (g_hidden.count == 0) {
        SysWatchHiddenWindows(nullptr);
    }
}

// Its own program showed it after the hide was done: not the tool's any more.
bool TakenBack(const Hidden& hidden, WindowState state) {
    return hidden.seenHidden && state == WindowState::Shown;
}

} // namespace

bool StillNames(WindowHandle window, const WindowIdentity& identity) {
    WindowIdentity now;
    if (!SysReadOwnership(window, &now)) {
        return false;
    }
    return now.process == identity.process && now.processStart == identity.processStart &&
           now.thread == identity.thread && now.classAtom == identity.classAtom;
}

namespace {

// A window marked: remembered, or what the tool remembers of it renewed.
void Remember(WindowHandle window, const WindowIdentity& identity, WindowHandle target,
              bool active) {
    const int32_t at = IndexOf(window);
    SetEmergencyCallback(ShowEveryRememberedWindow);
    // A window remembered already stays so: it may be hidden by this run still.
    if (at >= 0) {
        g_hidden.items[at].target = target;
        if (g_hidden.items[at].seenHidden) {
            g_hidden.items[at].seenHidden = false; // a new hide, on its way again
            SysMarkSeenHidden(window, false);
        }
        return;
    }
    g_hidden.Add({window, identity, false, target, g_nextHeight++, active},
                 g_hidden.room == 0 ? 8 : g_hidden.room * 2);
    SysWatchHiddenWindows(WatchHiddenWindows);
}

} // namespace

bool MarkBeforeHide(WindowHandle window) {
    return window != 0 && SysMarkHiddenProcess(window);
}

void RememberHiddenMarked(WindowHandle window, const WindowIdentity& identity, WindowHandle target,
                          bool active) {
    SysMarkHiddenStart(window);
    Remember(window, identity, target, active);
}

bool RememberHidden(WindowHandle window, const WindowIdentity& identity, WindowHandle target,
                    bool active) {
    if (!MarkBeforeHide(window)) {
        return false;
    }
    RememberHiddenMarked(window, identity, target, active);
    return true;
}

void ForgetHidden(WindowHandle window) {
    if (window != 0) {
        SysUnmarkHidden(window);
    }
    const int32_t at = IndexOf(window);
    if (at >= 0) {
        RemoveAt(at);
    }
}

bool IsRememberedHidden(WindowHandle window) {
    return IndexOf(window) >= 0;
}

bool IsOwnedBy(WindowHandle window, WindowHandle owner) {
    // Owner chains are short; the bound keeps a cycle from hanging the tool.
    for (int depth = 0; depth < 64 && window != 0; ++depth) {
        window = SysOwnerOf(window);
        if (window == owner) {
            return true;
        }
    }
    return false;
}

namespace {

// The index of the lowest remembered window that `accept` takes, -1 for none.
template <typename Accept> int32_t Lowest(Accept accept) {
    int32_t lowest = -1;
    for (int32_t k = 0; k < g_hidden.count; ++k) {
        if (accept(g_hidden.items[k]) &&
            (lowest < 0 || g_hidden.items[k].height < g_hidden.items[lowest].height)) {
            lowest = k;
        }
    }
    return lowest;
}

} // namespace

int32_t ShowRememberedHiddenWith(WindowHandle target) {
    int32_t refused = 0;
    if (target == 0) {
        return refused;
    }
    // The target itself too when an F1 on its owner hid it.
    const auto with = [target](const Hidden& h) {
        return h.target == target || h.window == target;
    };
    bool anyActive = false;
    for (int32_t k = 0; k < g_hidden.count; ++k) {
        anyActive = anyActive || (with(g_hidden.items[k]) && g_hidden.items[k].active);
    }
    // The lowest first, each shown on top: the Z order comes back as it was.
    // Refused windows stay remembered and are passed over.
    uint32_t above = 0;
    for (;;) {
        const int32_t k = Lowest([&](const Hidden& h) { return with(h) && h.height >= above; });
        if (k < 0) {
            break;
        }
        const Hidden hidden = g_hidden.items[k];
        above = hidden.height + 1;
        // A handle given to another window since keeps that window's properties;
        // the caller has just checked the target itself.
        if (hidden.window == target || StillNames(hidden.window, hidden.identity)) {
            const bool activate = anyActive ? hidden.active : hidden.window == target;
            bool child = hidden.identity.child;
            if (!ShowWindowInPlace(hidden.window, activate, &child)) {
                ++refused; // still hidden: still the tool's to show
                continue;
            }
            SysUnmarkHidden(hidden.window);
        }
        RemoveAt(k); // moves the last one into place k
    }
    return refused;
}

void ShowEveryRememberedWindow() {
    uint32_t above = 0;
    for (;;) {
        const int32_t k = Lowest([&](const Hidden& h) { return h.height >= above; });
        if (k < 0) {
            break;
        }
        const Hidden& hidden = g_hidden.items[k];
        above = hidden.height + 1;
        if (!StillNames(hidden.window, hidden.identity)) {
            continue;
        }
        if (!TakenBack(hidden, SysWindowState(hidden.window))) {
            bool child = hidden.identity.child;
            ShowWindowInPlace(hidden.window, hidden.active || hidden.window == hidden.target,
                              &child);
        }
        SysUnmarkHidden(hidden.window);
    }
    SysWatchHiddenWindows(nullptr);
    g_hidden.Free();
}

void WatchHiddenWindows() {
    for (int32_t k = 0; k < g_hidden.count;) {
        Hidden& hidden = g_hidden.items[k];
        const WindowState state = SysWindowState(hidden.window);
        if (state == WindowState::Hidden) {
            if (!hidden.seenHidden && StillNames(hidden.window, hidden.identity)) {
                hidden.seenHidden = true;
                SysMarkSeenHidden(hidden.window, true);
            }
            ++k;
        } else if (state == WindowState::Gone) {
            RemoveAt(k);
        } else if (TakenBack(hidden, state)) {
            // A handle given to another window since keeps that window's properties.
            if (StillNames(hidden.window, hidden.identity)) {
                SysUnmarkHidden(hidden.window);
            }
            RemoveAt(k);
        } else {
            ++k; // shown, its hide not yet done: a program that is not answering
        }
    }
}
