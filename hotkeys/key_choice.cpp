// Which keys the user may choose, how a choice is kept, how a key is written.
#include "hotkeys/key_choice.h"

#include "hotkeys/hotkey_actions.h"

namespace {

constexpr int32_t kVkF1 = 0x70;
constexpr int32_t kVkF12 = 0x7B;
constexpr int32_t kVkF24 = 0x87;
constexpr int32_t kVkShift = 0x10, kVkControl = 0x11, kVkAlt = 0x12, kVkWin = 0x5B;
constexpr int32_t kAllModifiers = kModControl | kModShift | kModAlt | kModWin;

// In the order Windows writes them: "Ctrl+Shift+Alt+H".
const struct {
    int32_t bit;
    int32_t virtualKey;
} kModifierKeys[] = {
    {kModControl, kVkControl}, {kModShift, kVkShift}, {kModAlt, kVkAlt}, {kModWin, kVkWin}};

bool IsFunctionKey(int32_t virtualKey) {
    return virtualKey >= kVkF1 && virtualKey <= kVkF24;
}

// The mouse buttons (not 3, Ctrl+Break) and the modifier keys, either side.
bool IsNotAKey(int32_t vk) {
    return (vk >= 1 && vk <= 6 && vk != 3) || (vk >= kVkShift && vk <= kVkAlt) || vk == kVkWin ||
           vk == kVkWin + 1 || (vk >= 0xA0 && vk <= 0xA5);
}

// Letters, digits and the punctuation keys (the OEM codes), which Ctrl or Alt
// take in every program: copy, paste, undo, menus.
bool IsTypingKey(int32_t vk) {
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= 0xBA && vk <= 0xC0) ||
           (vk >= 0xDB && vk <= 0xDF) || vk == 0xE2;
}

// The system's own combinations, with exactly these modifiers: the modifiers
// above the key code.
const uint16_t kSystemKeys[] = {
    kModAlt << 8 | 0x73,     // Alt+F4
    kModAlt << 8 | 0x09,     // Alt+Tab
    kModAlt << 8 | 0x1B,     // Alt+Esc
    kModControl << 8 | 0x1B, // Ctrl+Esc
    kModAlt << 8 | 0x20,     // Alt+Space
    kModControl << 8 | 0x73, // Ctrl+F4
    kModShift << 8 | 0x79,   // Shift+F10
    kModControl << 8 | 0x2D, // Ctrl+Insert
    kModShift << 8 | 0x2D,   // Shift+Insert
    kModShift << 8 | 0x2E,   // Shift+Delete
};

} // namespace

KeyRefusal RefusalOfKey(ChosenKey key) {
    if (key.virtualKey <= 0) {
        return KeyRefusal::NoKey;
    }
    if (IsNotAKey(key.virtualKey)) {
        return KeyRefusal::NotAKey;
    }
    if (key.virtualKey == kVkF12) {
        return KeyRefusal::F12;
    }
    for (const uint16_t own : kSystemKeys) {
        if (static_cast<int32_t>(own) == (key.modifiers << 8 | key.virtualKey)) {
            return KeyRefusal::System;
        }
    }
    // Shift alone still types: Shift+A is "A".
    const int32_t held = key.modifiers & (kModControl | kModAlt | kModWin);
    if (held == 0 && !IsFunctionKey(key.virtualKey)) {
        return KeyRefusal::NoModifier;
    }
    // Ctrl or Alt alone; with a second modifier or Win the key is free.
    if ((key.modifiers == kModControl || key.modifiers == kModAlt) && IsTypingKey(key.virtualKey)) {
        return KeyRefusal::Everyday;
    }
    return KeyRefusal::None;
}

ChoiceRefusal RefusalOfChoice(const ChosenKey keys[kActionCount]) {
    for (int k = 0; k < kActionCount; ++k) {
        const KeyRefusal why = RefusalOfKey(keys[k]);
        if (why != KeyRefusal::None) {
            return {why, k, k};
        }
        for (int j = 0; j < k; ++j) {
            if (SameKey(keys[j], keys[k]) && !MayShareKey(j, k)) {
                return {KeyRefusal::Twice, k, j};
            }
        }
    }
    return {KeyRefusal::None, 0, 0};
}

uint32_t StoredFormOfKey(ChosenKey key) {
    return static_cast<uint32_t>(key.virtualKey & 0xFF) |
           static_cast<uint32_t>(key.modifiers & kAllModifiers) << 8;
}

bool KeyOfStoredForm(uint32_t value, ChosenKey* key) {
    const uint32_t code = value & 0xFF;
    if (code == 0 || code == 0xFF || (value >> 8) > static_cast<uint32_t>(kAllModifiers)) {
        return false;
    }
    *key = {static_cast<int32_t>(value >> 8), static_cast<int32_t>(code)};
    return true;
}

void KeysFromStored(const StoredValue stored[kActionCount], ChosenKey keys[kActionCount]) {
    bool own[kActionCount]; // the key came from a stored value
    for (int k = 0; k < kActionCount; ++k) {
        ChosenKey key;
        own[k] = stored[k].kind == StoredKind::Number && KeyOfStoredForm(stored[k].number, &key) &&
                 RefusalOfKey(key) == KeyRefusal::None;
        keys[k] = own[k] ? key : kHotkeyActions[k].defaultKey;
    }
    // A stored key that another action has too goes back to its default, unless
    // the two may share one; the defaults differ, so each round leaves one fewer
    // stored key.
    for (bool again = true; again;) {
        again = false;
        for (int k = 0; k < kActionCount && !again; ++k) {
            for (int j = 0; j < k && !again; ++j) {
                if (SameKey(keys[j], keys[k]) && !MayShareKey(j, k)) {
                    const int back = own[k] ? k : j;
                    keys[back] = kHotkeyActions[back].defaultKey;
                    own[back] = false;
                    again = true;
                }
            }
        }
    }
}

char* AppendText(char* at, char* end, const char* part) {
    while (*part != '\0' && at + 1 < end) {
        *at++ = *part++;
    }
    *at = '\0';
    return at;
}

KeyText JoinText(const char* const* parts, int count) {
    KeyText out;
    char* at = out.text;
    *at = '\0';
    for (int k = 0; k < count; ++k) {
        at = AppendText(at, out.text + sizeof out.text, parts[k]);
    }
    return out;
}

KeyText TextOfKey(ChosenKey key, KeyNameSource nameOf) {
    KeyText out;
    char* at = out.text;
    char* const end = out.text + sizeof out.text;
    *at = '\0';
    char name[48];
    for (const auto& m : kModifierKeys) {
        if ((key.modifiers & m.bit) != 0) {
            nameOf(m.virtualKey, name, sizeof name);
            at = AppendText(at, end, name);
            at = AppendText(at, end, "+");
        }
    }
    nameOf(key.virtualKey, name, sizeof name);
    AppendText(at, end, name);
    return out;
}

KeyText RefusalMessage(ChoiceRefusal refusal, const char* keyName) {
    // After the action's name and the key's, one per refusal.
    static const char* const kWhy[] = {
        "",
        "没有按键。",
        " 不带 Ctrl、Alt 或 Win：它会拿走所有程序里的这个键。",
        " 由系统留给调试程序。",
        " 已用于“",
        " 已被另一个程序占用，仍用原来的键。",
        " 是鼠标按钮或修饰键，不能作快捷键。",
        " 是各程序都要用的键（复制、粘贴等）：请再加一个修饰键。",
        " 是系统自己的组合键，各程序都要用。",
    };
    const bool twice = refusal.why == KeyRefusal::Twice;
    const char* const parts[] = {
        "“",
        kHotkeyActions[refusal.action].name,
        "”：",
        refusal.why == KeyRefusal::NoKey ? "" : keyName,
        kWhy[static_cast<int>(refusal.why)],
        twice ? kHotkeyActions[refusal.other].name : "",
        twice ? "”。" : "",
    };
    return JoinText(parts, sizeof parts / sizeof parts[0]);
}

uint32_t KeyNameCode(int32_t vk, uint32_t scanCode) {
    // Page Up to Down (0x21-0x28), Print Screen, Insert, Delete, the application
    // key, Num Lock, numeric "/".
    const bool listed = (vk >= 0x21 && vk <= 0x28) || (vk >= 0x2C && vk <= 0x2E) || vk == 0x5D ||
                        vk == 0x90 || vk == 0x6F;
    return (scanCode & 0xFF) << 16 | ((scanCode & 0xFF00) != 0 || listed ? kExtendedKeyBit : 0);
}

bool SystemHasNoRepeat(uint32_t major, uint32_t minor) {
    return major > 6 || (major == 6 && minor >= 1);
}

bool SystemHasExtendedScanCodes(uint32_t major) {
    return major >= 6;
}
