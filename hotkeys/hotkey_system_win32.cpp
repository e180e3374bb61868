// The hotkeys' system calls on Win32: key names from the keyboard layout, and
// the chosen keys under HKEY_CURRENT_USER\Software\WindowHider.
#include "hotkeys/hotkey_system.h"

#include "app/runtime_win32.h"
#include "ui/handles_win32.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr int32_t kVkLeftWin = 0x5B;
const wchar_t* const kValueNames[kActionCount] = {kStoredHideWindowKey, kStoredShowWindowKey,
                                                  kStoredHideToolKey};

} // namespace

void SysKeyName(int32_t virtualKey, char* utf8, int size) {
    wchar_t name[32] = L"Win";
    // The layout names the left and the right Windows key apart, and neither "Win".
    if (virtualKey != kVkLeftWin) {
        const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtualKey), 0);
        const LONG code =
            static_cast<LONG>(scan << 16 | (IsExtendedKey(virtualKey) ? 1u << 24 : 0u));
        if (scan == 0 || GetKeyNameTextW(code, name, 32) <= 0) {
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
        const LONG read = key ? RegQueryValueExW(key.get(), kValueNames[k], nullptr, &type,
                                                 reinterpret_cast<BYTE*>(&value), &size)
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
        own = own || !SameKey(keys[k], kKeyActions[k].defaultKey);
    }
    LONG result;
    if (!own) {
        // The key goes with its values; none is made when there was none.
        result = RegDeleteKeyW(HKEY_CURRENT_USER, kStoredKeysPath);
        result = result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
    } else {
        HKEY made = nullptr;
        result = RegCreateKeyExW(HKEY_CURRENT_USER, kStoredKeysPath, 0, nullptr, 0, KEY_SET_VALUE,
                                 nullptr, &made, nullptr);
        UniqueRegistryKey key(result == ERROR_SUCCESS ? made : nullptr);
        for (int k = 0; k < kActionCount && result == ERROR_SUCCESS; ++k) {
            const DWORD value = StoredFormOfKey(keys[k]);
            result = RegSetValueExW(key.get(), kValueNames[k], 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&value), sizeof value);
        }
    }
    if (result != ERROR_SUCCESS) {
        TraceFailedCall("storing the keys", static_cast<uint32_t>(result));
    }
    return result == ERROR_SUCCESS;
}
