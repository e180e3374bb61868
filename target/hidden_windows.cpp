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

// The rest of the mark on a window whose mark's first half is on, and the
// window remembered.
void Keep(WindowHandle window, const WindowIdentity& identity, WindowHandle target, bool active) {
    SysMarkHiddenStart(window);
    Remember(window, identity, target, active);
}

// Once the window is shown again, or its hide refused: its mark goes, whoever
// set it, and the set lets it go.
void Forget(WindowHandle window) {
    SysUnmarkHidden(window);
    const int32_t at = IndexOf(window);
    if (at >= 0) {
        RemoveAt(at);
    }
}

// The hide where the window is; a refused one leaves nothing of the window's
// mark or of what the set knew of it.
Placed HideOrForget(WindowHandle window, bool child) {
    const Placed hidden = HideOrShowInPlace(window, kSwpHideWindow, child);
    if (!hidden.done) {
        Forget(window);
    }
    return hidden;
}

} // namespace

Kept HideAndKeep(WindowHandle window, const WindowIdentity& identity) {
    if (!SysMarkHiddenProcess(window)) {
        return {};
    }
    const Placed hidden = HideOrForget(window, identity.child);
    if (!hidden.done) {
        return {};
    }
    // The rest once the hide is on its way. The user was working in the window
    // if it has the foreground still; if its hide has taken it away already,
    // F2 activates it all the same, as none of its windows was.
    const WindowHandle active = SysForegroundWindow();
    SysYieldToOtherThreads();
    Keep(window, identity, window, active == window);
    return {true, hidden.child, active};
}

int32_t HideAndKeepWith(WindowHandle target, WindowHandle* windows, int32_t count,
                        WindowHandle active) {
    int32_t refused = 0;
    // The lowest first, so that each lies above those remembered before it.
    for (int32_t k = count - 1; k >= 0; --k) {
        WindowIdentity identity;
        if (windows[k] == target || !SysReadOwnership(windows[k], &identity)) {
            windows[k] = 0; // hidden and remembered already, or gone meanwhile
        } else if (!SysMarkHiddenProcess(windows[k])) {
            windows[k] = 0;
            ++refused;
        } else {
            Keep(windows[k], identity, target, active == windows[k]);
        }
    }
    for (int32_t k = 0; k < count; ++k) {
        // Top-level windows, as the system listed them.
        if (windows[k] != 0 && !HideOrForget(windows[k], false).done) {
            ++refused;
        }
    }
    return refused;
}

bool ShowAndLetGo(WindowHandle window, bool child, bool activate) {
    const uint32_t flags = activate ? kSwpShowWindow : kSwpShowWindow | kSwpNoActivate;
    if (!HideOrShowInPlace(window, flags, child).done) {
        return false; // still hidden: still the tool's to show
    }
    const int32_t at = IndexOf(window);
    if (at >= 0) {
        SysUnmarkHidden(window);
        RemoveAt(at);
    }
    return true;
}

bool IsRememberedHidden(WindowHandle window) {
    return IndexOf(window) >= 0;
}

bool AnyRememberedHidden() {
    return g_hidden.count > 0;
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
        // Read before the show: a window shown leaves the set.
        const Hidden& hidden = g_hidden.items[k];
        above = hidden.height + 1;
        // A handle given to another window since keeps that window's properties;
        // the caller has just checked the target itself.
        if (hidden.window != target && !StillNames(hidden.window, hidden.identity)) {
            RemoveAt(k); // moves the last one into place k
            continue;
        }
        const bool activate = anyActive ? hidden.active : hidden.window == target;
        if (!ShowAndLetGo(hidden.window, hidden.identity.child, activate)) {
            ++refused;
        }
    }
    return refused;
}

WindowHandle LastHiddenTarget() {
    WatchHiddenWindows(); // what it would forget is not gone back to
    for (;;) {
        int32_t last = -1;
        for (int32_t k = 0; k < g_hidden.count; ++k) {
            const Hidden& h = g_hidden.items[k];
            if (h.window == h.target && (last < 0 || h.height > g_hidden.items[last].height)) {
                last = k;
            }
        }
        if (last < 0) {
            return 0;
        }
        const Hidden& hidden = g_hidden.items[last];
        if (StillNames(hidden.window, hidden.identity)) {
            return hidden.window;
        }
        RemoveAt(last); // its handle names another window now
    }
}

void ShowEveryRememberedWindow() {
    uint32_t above = 0;
    for (;;) {
        const int32_t k = Lowest([&](const Hidden& h) { return h.height >= above; });
        if (k < 0) {
            break;
        }
        // Read before the show: a window shown leaves the set.
        const Hidden& hidden = g_hidden.items[k];
        const WindowHandle window = hidden.window;
        above = hidden.height + 1;
        if (!StillNames(window, hidden.identity)) {
            continue;
        }
        // Taken back by its program, or its show refused: the mark goes all the
        // same, as the tool lets every window go.
        if (TakenBack(hidden, SysWindowState(window)) ||
            !ShowAndLetGo(window, hidden.identity.child,
                          hidden.active || window == hidden.target)) {
            SysUnmarkHidden(window);
        }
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
