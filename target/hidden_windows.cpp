// The set of windows this run has hidden: remembered, marked, watched, shown again.
#include "target/hidden_windows.h"

#include "app/runtime.h"
#include "target/target_handlers.h"

#include <cstring>

namespace {

struct Hidden {
    WindowHandle window;
    WindowIdentity identity;
    bool seenHidden; // the hide has been seen done
};

// A small growable set in a block of its own; a boss key hides a handful.
Hidden* g_hidden = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;

int32_t IndexOf(WindowHandle window) {
    for (int32_t k = 0; k < g_count; ++k) {
        if (g_hidden[k].window == window) {
            return k;
        }
    }
    return -1;
}

void Grow() {
    const int32_t capacity = g_capacity == 0 ? 8 : g_capacity * 2;
    auto* grown =
        static_cast<Hidden*>(AllocBlock(static_cast<uint32_t>(capacity) * sizeof(Hidden)));
    if (g_count != 0) {
        std::memcpy(grown, g_hidden, static_cast<size_t>(g_count) * sizeof(Hidden));
    }
    FreeBlock(g_hidden);
    g_hidden = grown;
    g_capacity = capacity;
}

void RemoveAt(int32_t at) {
    g_hidden[at] = g_hidden[--g_count];
    if (g_count == 0) {
        SysWatchHiddenWindows(false);
    }
}

// Its own program showed it after the hide was done: not the tool's any more.
bool TakenBack(const Hidden& hidden, WindowState state) {
    return hidden.seenHidden && state == WindowState::Shown;
}

} // namespace

bool StillNames(WindowHandle window, const WindowIdentity& identity) {
    WindowIdentity now;
    if (!SysReadIdentity(window, &now)) {
        return false;
    }
    return now.process == identity.process && now.processStart == identity.processStart &&
           now.thread == identity.thread &&
           std::memcmp(now.className, identity.className, sizeof now.className) == 0;
}

bool RememberHidden(WindowHandle window, const WindowIdentity& identity) {
    if (window == 0) {
        return false;
    }
    // A window remembered already stays so: it may be hidden by this run still.
    if (!SysMarkHidden(window)) {
        return false;
    }
    const int32_t at = IndexOf(window);
    SetEmergencyCallback(ShowEveryRememberedWindow);
    if (at >= 0) {
        if (g_hidden[at].seenHidden) {
            g_hidden[at].seenHidden = false; // a new hide, on its way again
            SysMarkSeenHidden(window, false);
        }
        return true;
    }
    if (g_count == g_capacity) {
        Grow();
    }
    g_hidden[g_count++] = {window, identity, false};
    SysWatchHiddenWindows(true);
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

int32_t RememberedHiddenCount() {
    return g_count;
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

int32_t ShowRememberedOwnedBy(WindowHandle owner) {
    int32_t refused = 0;
    if (owner == 0) {
        return refused;
    }
    for (int32_t k = 0; k < g_count;) {
        const Hidden hidden = g_hidden[k];
        if (!IsOwnedBy(hidden.window, owner)) {
            ++k;
            continue;
        }
        // A handle given to another window since keeps that window's properties.
        if (StillNames(hidden.window, hidden.identity)) {
            if (!ShowWindowInPlace(hidden.window)) {
                ++refused; // still hidden: still the tool's to show
                ++k;
                continue;
            }
            SysUnmarkHidden(hidden.window);
        }
        RemoveAt(k); // moves the last one into place k
    }
    return refused;
}

void ShowEveryRememberedWindow() {
    for (int32_t k = 0; k < g_count; ++k) {
        const Hidden& hidden = g_hidden[k];
        if (!StillNames(hidden.window, hidden.identity)) {
            continue;
        }
        if (!TakenBack(hidden, SysWindowState(hidden.window))) {
            ShowWindowInPlace(hidden.window);
        }
        SysUnmarkHidden(hidden.window);
    }
    g_count = 0;
    SysWatchHiddenWindows(false);
    FreeBlock(g_hidden);
    g_hidden = nullptr;
    g_capacity = 0;
}

void WatchHiddenWindows() {
    for (int32_t k = 0; k < g_count;) {
        Hidden& hidden = g_hidden[k];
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
