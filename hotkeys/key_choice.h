// Which keys the user may choose for the actions, how a choice is kept (one
// number per action), and how a key combination is written.
#pragma once
#include "app/globals.h"
#include "hotkeys/chosen_key.h"
#include "ui/modifier_keys.h"

#include <cstdint>

// What the tool refuses to take.
enum class KeyRefusal : uint8_t {
    None,
    NoKey,      // nothing entered
    NoModifier, // without Ctrl, Alt or Win it would take ordinary typing
    F12,        // the system keeps it for debuggers
    Twice,      // the same key for two actions that may not share one
    Held,       // another program holds it: the old key stays
    NotAKey,    // a mouse button or a modifier key alone
    Everyday,   // Ctrl or Alt with a letter, digit or punctuation: copy, paste, menus
    System,     // the system's own: Alt+F4, Alt+Tab, Ctrl+Esc, Shift+F10, ...
};

struct ChoiceRefusal {
    KeyRefusal why;
    int action; // 0-based; for Twice the later of the two
    int other;  // for Twice the earlier
};
KeyRefusal RefusalOfKey(ChosenKey key);
ChoiceRefusal RefusalOfChoice(const ChosenKey keys[kActionCount]);

// The stored form: the virtual-key code in the low byte, the modifier bits
// above it. Out of range (no key, a key code beyond 254, other bits) gives false.
uint32_t StoredFormOfKey(ChosenKey key);
bool KeyOfStoredForm(uint32_t value, ChosenKey* key);

enum class StoredKind : uint8_t { Missing, WrongType, Number };
struct StoredValue {
    StoredKind kind;
    uint32_t number;
};
// The keys to use from what is stored: a value that is missing, of the wrong
// type, out of range, refused or a duplicate of another action's key (unless
// the two may share one) leaves that action its default.
void KeysFromStored(const StoredValue stored[kActionCount], ChosenKey keys[kActionCount]);

// A text of the program's own, UTF-8.
struct KeyText {
    char text[160];
};
// Appends what fits and keeps the text ended; returns the new end.
char* AppendText(char* at, char* end, const char* part);
// The parts one after the other, as much as fits.
KeyText JoinText(const char* const* parts, int count);

// "Ctrl+Alt+H": the modifiers' names and the key's, as nameOf gives each
// (the system's names for the user's keyboard layout).
using KeyNameSource = void (*)(int32_t virtualKey, char* utf8, int size);
KeyText TextOfKey(ChosenKey key, KeyNameSource nameOf);

// The keys were taken, but the system did not let them be kept (or the old
// ones be removed) for the next start.
constexpr const char* kKeysNotStored = "这些键本次有效，但没能保存，下次启动不会保留。";

// Why the choice cannot be taken, for the dialog; keyName names the key at fault.
KeyText RefusalMessage(ChoiceRefusal refusal, const char* keyName);

// What GetKeyNameTextW is asked for a key (the scan code in bits 16-23, bit 24
// for an extended key), from the scan code the system gave: with 0xE0 or 0xE1
// above it for an extended key (MAPVK_VK_TO_VSC_EX, Vista on). Where the system
// gives no prefix (XP, which has no such answer; Wine, which leaves it off), the
// keys known to be extended: the arrows and the block above them rather than
// the number pad's, Print Screen, the application key, Num Lock, numeric "/".
uint32_t KeyNameCode(int32_t virtualKey, uint32_t scanCode);
constexpr uint32_t kExtendedKeyBit = 1u << 24;

// What a Windows version keeps of the hotkey functions: MOD_NOREPEAT from
// Windows 7 (6.1), MAPVK_VK_TO_VSC_EX from Vista (6.0).
bool SystemHasNoRepeat(uint32_t major, uint32_t minor);
bool SystemHasExtendedScanCodes(uint32_t major);
