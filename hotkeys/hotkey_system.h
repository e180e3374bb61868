// What the hotkeys ask of the system beside the service: the names of keys, the
// keys the user chose as kept for the next start, and the dialog to choose them.
#pragma once
#include "hotkeys/key_choice.h"

// Where the chosen keys are kept for the user: one REG_DWORD per action, named
// by its row (hotkey_actions.h), in the stored form of key_choice.h, under
// HKEY_CURRENT_USER.
constexpr wchar_t kStoredKeysPath[] = L"Software\\WindowHider";

// The key's name as Windows writes it for the user's keyboard layout, UTF-8.
void SysKeyName(int32_t virtualKey, char* utf8, int size);
// Whether the key's scan code is an extended one (Win32 only: the dialog's HOTKEYF_EXT).
bool SysIsExtendedKey(int32_t virtualKey);
// The actions' values, in the order of their rows.
void SysReadStoredKeys(StoredValue stored[kActionCount]);
// Keeps the keys that differ from their defaults and removes the others' values;
// with none left, the program's key goes too unless something else is in it,
// and nothing is written at all when there never was one. False when the
// system refused (the keys still apply for this run).
bool SysStoreKeys(const ChosenKey keys[kActionCount]);
// The dialog, modal on the tool's window, filled with `keys`; its OK asks
// TryChosenKeys and stays open with the answer until that takes them. While
// it is open, a second call brings it to the front.
void SysChooseKeys(const ChosenKey keys[kActionCount]);
// While the dialog is open the tool's own keys reach no program, the dialog
// included: one pressed goes into the dialog's field that has the focus.
void SysTypeKeyIntoDialog(ChosenKey key);
