// The tool's entry among the user's start-up programs: the Run key's value and
// the executable's path, through the system.
#include "hotkeys/startup_entry.h"

#include "app/runtime_win32.h"
#include "ui/handles_win32.h"

#include <windows.h>

int32_t SysProgramPath(char16_t* path, int32_t size) {
    const DWORD length =
        GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path), static_cast<DWORD>(size));
    // A path that fills the buffer was cut (XP does not even end it).
    if (length == 0 || length >= static_cast<DWORD>(size)) {
        TraceFailedCall("GetModuleFileNameW",
                        length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER);
        return -1;
    }
    return static_cast<int32_t>(length);
}

int32_t SysReadRunValue(char16_t* text, int32_t size) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return -1;
    }
    UniqueRegistryKey key(opened);
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(size - 1) * sizeof(char16_t);
    if (RegQueryValueExW(key.get(), kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(text),
                         &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return -1;
    }
    // The stored text need not end in a 0, or may end in several.
    int32_t length = static_cast<int32_t>(bytes / sizeof(char16_t));
    while (length > 0 && text[length - 1] == u'\0') {
        --length;
    }
    text[length] = u'\0';
    return length;
}

bool SysSetRunValue(const char16_t* text, int32_t length) {
    // Only a value that names this executable is removed, so the key is there.
    HKEY opened = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &opened, nullptr);
    if (result == ERROR_SUCCESS) {
        UniqueRegistryKey key(opened);
        result = text == nullptr
                     ? RegDeleteValueW(key.get(), kRunValueName)
                     : RegSetValueExW(key.get(), kRunValueName, 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(text),
                                      static_cast<DWORD>(length + 1) * sizeof(char16_t));
    }
    if (result == ERROR_FILE_NOT_FOUND && text == nullptr) {
        return true;
    }
    if (result != ERROR_SUCCESS) {
        TraceFailedCall("changing the start-up entry", static_cast<uint32_t>(result));
    }
    return result == ERROR_SUCCESS;
}

void SysUpperCase(char16_t* text, int32_t length) {
    CharUpperBuffW(reinterpret_cast<wchar_t*>(text), static_cast<DWORD>(length));
}
