// The hotkeys' system calls on Win32: key names from the keyboard layout, and
// the chosen keys under HKEY_CURRENT_USER\Software\WindowHider.
#include "hotkeys/hotkey_system.h"

#include "app/runtime_win32.h"
#include "hotkeys/hotkey_actions.h"
#include "ui/handles_win32.h"

#include <windows.h>

#include <cwchar>

#ifndef MAPVK_VK_TO_VSC_EX
#define MAPVK_VK_TO_VSC_EX 4
#endif

namespace {

constexpr int32_t kVkLeftWin = 0x5B;

// What GetKeyNameTextW takes for the key: the scan code the layout gives, with
// its extended prefix from Vista on.
uint32_t NameCodeOf(int32_t virtualKey) {
    const UINT map =
        SystemHasExtendedScanCodes(LOBYTE(GetVersion())) ? MAPVK_VK_TO_VSC_EX : MAPVK_VK_TO_VSC;
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtualKey), map);
    return scan != 0 ? KeyNameCode(virtualKey, scan) : 0;
}

} // namespace

bool SysIsExtendedKey(int32_t virtualKey) {
    return (NameCodeOf(virtualKey) & kExtendedKeyBit) != 0;
}

void SysKeyName(int32_t virtualKey, char* utf8, int size) {
    wchar_t name[32] = L"Win";
    // The layout names the left and the right Windows key apart, and neither "Win".
    if (virtualKey != kVkLeftWin) {
        const uint32_t code = NameCodeOf(virtualKey);
        if (code == 0 || GetKeyNameTextW(static_cast<LONG>(code), name, 32) <= 0) {
            _snwprintf(name, 32, L"#%d", virtualKey);
        }
    }
    if (WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, size, nullptr, nullptr) == 0) {
        utf8[0] = '\0';
    }
}

void SysReadStoredKeys(StoredValue stored[kActionCount]) {
    HKEY opened = nullptr;
    const LONG result =
        RegOpenKeyExW(HKEY_CURRENT_USER, kStoredKeysPath, 0, KEY_QUERY_VALUE, &opened);
    UniqueRegistryKey key(result == ERROR_SUCCESS ? opened : nullptr);
    for (int k = 0; k < kActionCount; ++k) {
        stored[k] = {StoredKind::Missing, 0};
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        const LONG read = key ? RegQueryValueExW(key.get(), kHotkeyActions[k].valueName, nullptr,
                                                 &type, reinterpret_cast<BYTE*>(&value), &size)
                              : ERROR_FILE_NOT_FOUND;
        if (read != ERROR_FILE_NOT_FOUND) {
            const bool number = read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value;
            stored[k] = {number ? StoredKind::Number : StoredKind::WrongType, value};
        }
    }
}

bool SysStoreKeys(const ChosenKey keys[kActionCount]) {
    bool own = false;
    for (int k = 0; k < kActionCount; ++k) {
        own = own || !SameKey(keys[k], kHotkeyActions[k].defaultKey);
    }
    // With the defaults the key is only opened: none is made when there was none.
    HKEY opened = nullptr;
    const REGSAM access = KEY_SET_VALUE | KEY_QUERY_VALUE;
    LONG result = own ? RegCreateKeyExW(HKEY_CURRENT_USER, kStoredKeysPath, 0, nullptr, 0, access,
                                        nullptr, &opened, nullptr)
                      : RegOpenKeyExW(HKEY_CURRENT_USER, kStoredKeysPath, 0, access, &opened);
    if (!own && result == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    UniqueRegistryKey key(result == ERROR_SUCCESS ? opened : nullptr);
    for (int k = 0; k < kActionCount && result == ERROR_SUCCESS; ++k) {
        const DWORD value = StoredFormOfKey(keys[k]);
        if (!SameKey(keys[k], kHotkeyActions[k].defaultKey)) {
            result = RegSetValueExW(key.get(), kHotkeyActions[k].valueName, 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&value), sizeof value);
        } else if ((result = RegDeleteValueW(key.get(), kHotkeyActions[k].valueName)) ==
                   ERROR_FILE_NOT_FOUND) {
            result = ERROR_SUCCESS;
        }
    }
    // The key itself goes once nothing is left in it; whatever else it holds
    // (a sub-key, another value) stays, and so does the key.
    DWORD subKeys = 1, values = 1;
    if (result == ERROR_SUCCESS && !own &&
        RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        subKeys == 0 && values == 0) {
        key.reset();
        result = RegDeleteKeyW(HKEY_CURRENT_USER, kStoredKeysPath);
    }
    if (result != ERROR_SUCCESS) {
        TraceFailedCall("storing the keys", static_cast<uint32_t>(result));
    }
    return result == ERROR_SUCCESS;
}
