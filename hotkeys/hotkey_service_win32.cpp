// The hotkey service on Win32: RegisterHotKey on the owner window, whose
// WM_HOTKEY a procedure put in front of the owner's turns into the receiver's
// feedback message.
#include "hotkeys/hotkey_service.h"

#include "app/runtime_win32.h"
#include "hotkeys/key_choice.h"
#include "hotkeys/key_presses.h"
#include "ui/window_definition.h"

#include <windows.h>

namespace {

constexpr UINT_PTR kReleaseTimer = 0x5748; // polls held keys; runs only while one is held
constexpr UINT kReleasePollMs = 15;
#ifndef MOD_NOREPEAT
constexpr UINT MOD_NOREPEAT = 0x4000;
#endif

struct Registered {
    int32_t id;
    int32_t virtualKey;
};

// Everything the service keeps. The program has one owner; tests open several
// in turn, and a new owner starts a new set of keys.
struct HotkeyService {
    static constexpr int kMaxKeys = 16;
    int32_t idsTaken = 0; // the ids run on from kFirstHotkeyId
    HWND owner = nullptr;
    WNDPROC previous = nullptr; // the owner's own procedure, which gets every message on
    HWND receiver = nullptr;
    Registered keys[kMaxKeys] = {};
    int keyCount = 0;
    KeyPresses presses;
    bool pollWanted = false; // a press's action runs and its poll has not started
};

HotkeyService g_service;

UINT SystemModifiers(int32_t code) {
    if (code < 0 || code > 15) {
        return static_cast<UINT>(code);
    }
    static const ModifierEncoding kSystem = {MOD_CONTROL, MOD_SHIFT, MOD_ALT, MOD_WIN};
    return static_cast<UINT>(RecodeModifiers(code, kModifierBits, kSystem));
}

int32_t KeyOf(WPARAM id) {
    for (int k = 0; k < g_service.keyCount; ++k) {
        if (g_service.keys[k].id == static_cast<int32_t>(id)) {
            return g_service.keys[k].virtualKey;
        }
    }
    return 0;
}

void PollReleasedKeys(HWND owner) {
    for (int k = 0; k < g_service.keyCount; ++k) {
        if ((GetAsyncKeyState(g_service.keys[k].virtualKey) & 0x8000) == 0) {
            g_service.presses.Released(g_service.keys[k].virtualKey);
        }
    }
    if (!g_service.presses.AnyHeld()) {
        KillTimer(owner, kReleaseTimer);
    }
}

void StartReleasePoll() {
    g_service.pollWanted = false;
    if (g_service.owner != nullptr && g_service.presses.AnyHeld()) {
        SetTimer(g_service.owner, kReleaseTimer, kReleasePollMs, nullptr);
    }
}

// A message box the action opens has a loop of its own, in which a second press
// acts only if the poll has seen the key released.
void StartWantedReleasePoll() {
    if (g_service.pollWanted) {
        StartReleasePoll();
    }
}

void OnHotkey(WPARAM id) {
    if (static_cast<int32_t>(id) < kFirstHotkeyId ||
        static_cast<int32_t>(id) >= kFirstHotkeyId + g_service.idsTaken) {
        return;
    }
    // A held key repeats WM_HOTKEY; only a press after a release acts.
    const int32_t key = KeyOf(id);
    if (key != 0 && !g_service.presses.Press(key)) {
        return;
    }
    // The poll for the release starts once the action has run: the key's effect
    // comes first.
    g_service.pollWanted = key != 0;
    SendMessageW(g_service.receiver, kFeedbackMessage, id, 0);
    if (key != 0) {
        StartReleasePoll();
    }
}

// The owner's procedure again, once it is going: nothing of the service stays on it.
WNDPROC OnOwnerGone(HWND owner) {
    WNDPROC previous = g_service.previous;
    SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    g_service.owner = nullptr;
    g_service.previous = nullptr;
    return previous;
}

LRESULT PassOn(WNDPROC to, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return to != nullptr ? CallWindowProcW(to, hwnd, message, wParam, lParam)
                         : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ServiceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_HOTKEY:
        OnHotkey(wParam);
        break;
    case WM_TIMER:
        if (wParam == kReleaseTimer) {
            PollReleasedKeys(hwnd);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        return PassOn(OnOwnerGone(hwnd), hwnd, message, wParam, lParam);
    default:
        break;
    }
    return PassOn(g_service.previous, hwnd, message, wParam, lParam);
}

} // namespace

int32_t RegisterSystemHotkey(void* owner, void* receiver, int32_t modifiers, int32_t virtualKey) {
    const int32_t id = kFirstHotkeyId + g_service.idsTaken++;
    auto* window = static_cast<HWND>(owner);
    g_service.receiver = static_cast<HWND>(receiver);
    if (g_service.owner != window) {
        g_service.owner = window;
        g_service.keyCount = 0;
        g_service.presses = KeyPresses();
        g_service.pollWanted = false;
        SetBeforeMessageBox(StartWantedReleasePoll);
        // The W call keeps the owner a Unicode window, so its texts reach other
        // programs whatever their code page. (comctl32's SetWindowSubclass would
        // too, but it looks its data up as a window property on every message.)
        g_service.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ServiceProc)));
    }
    // MOD_NOREPEAT only where the system honours it; KeyPresses tells repeats
    // apart on every system anyway.
    const DWORD version = GetVersion();
    const UINT flags = SystemModifiers(modifiers) |
                       (SystemHasNoRepeat(LOBYTE(version), HIBYTE(version)) ? MOD_NOREPEAT : 0);
    if (!RegisterHotKey(window, id, flags, static_cast<UINT>(virtualKey))) {
        return 0;
    }
    if (g_service.keyCount < HotkeyService::kMaxKeys) {
        g_service.keys[g_service.keyCount++] = {id, virtualKey};
    }
    return id;
}

void UnregisterSystemHotkey(void* owner, int32_t id) {
    if (id == 0) {
        return;
    }
    UnregisterHotKey(static_cast<HWND>(owner), id);
    for (int k = 0; k < g_service.keyCount; ++k) {
        if (g_service.keys[k].id == id) {
            g_service.keys[k] = g_service.keys[--g_service.keyCount];
            return;
        }
    }
}
