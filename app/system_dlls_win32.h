// Where the program's DLLs and their functions come from: the system's folder
// only, never the program's own folder or the current one, where a downloaded
// file may lie.
#pragma once
#include <windows.h>

// Takes the program's folder and the current folder out of the DLL search of
// this process, as far as the system allows. Called first thing at start.
void KeepDllSearchToSystem();

// A DLL of the system's own folder, by its full path; null when the system has
// none of that name. `name` is a file name such as L"dwmapi.dll".
HMODULE LoadSystemDll(const wchar_t* name);

// A function of kernel32 that older systems lack, looked up at run time so that
// the program still starts there; null when this system has none.
template <class Function> Function Kernel32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}
