// Where the program's DLLs come from: the system's folder only.
#include "app/system_dlls_win32.h"

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFn = BOOL(WINAPI*)(LPCWSTR);
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x00000800;
#endif

} // namespace

void KeepDllSearchToSystem() {
    // Windows 8, and Vista and 7 with the update that added it: every search by
    // name, of this program or of a system DLL loading another, looks only in
    // the system's folder.
    if (auto setDefault =
            Kernel32Function<SetDefaultDllDirectoriesFn>("SetDefaultDllDirectories")) {
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    // XP SP1 and later: an empty folder takes the current one out of the search.
    if (auto setDirectory = Kernel32Function<SetDllDirectoryFn>("SetDllDirectoryW")) {
        setDirectory(L"");
    }
}

HMODULE LoadSystemDll(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    const int nameLength = lstrlenW(name);
    if (folder == 0 || folder + 1 + nameLength >= MAX_PATH) {
        return nullptr;
    }
    path[folder] = L'\\';
    lstrcpynW(path + folder + 1, name, nameLength + 1);
    return LoadLibraryW(path);
}
