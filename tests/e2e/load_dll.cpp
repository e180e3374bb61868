// Loads a DLL by its name alone, as the tool once did, and tells which file the
// system took: the control of the planted-DLL test, showing that a plain load in
// its set-up takes the planted file.
//   wh_load_dll <name>   prints "loaded=<path>", or "loaded=none" and "error=<code>"
// Exit code 2 on bad usage.
#include "tests/e2e/line_output.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        Out("usage: wh_load_dll <name>");
        return 2;
    }
    HMODULE module = LoadLibraryW(argv[1]);
    if (module == nullptr) {
        Out("loaded=none");
        Out("error=" + std::to_string(GetLastError()));
        return 0;
    }
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    char utf8[3 * MAX_PATH];
    const int size = WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), utf8,
                                         sizeof utf8, nullptr, nullptr);
    Out("loaded=" + std::string(utf8, size > 0 ? size : 0));
    FreeLibrary(module);
    return 0;
}
