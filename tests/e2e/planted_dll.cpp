// A DLL under a system DLL's name, planted where a program may look for it: once
// loaded, it adds the path of the program that loaded it to a file beside
// itself (<its path>.loaded), so that a test can tell who took it.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    wchar_t record[MAX_PATH + 8];
    wchar_t program[MAX_PATH];
    if (GetModuleFileNameW(self, record, MAX_PATH) == 0 ||
        GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) {
        return TRUE;
    }
    lstrcatW(record, L".loaded");
    char line[3 * MAX_PATH + 2];
    int length = WideCharToMultiByte(CP_UTF8, 0, program, -1, line, 3 * MAX_PATH, nullptr, nullptr);
    if (length <= 0) {
        return TRUE;
    }
    line[length - 1] = '\n';
    HANDLE file = CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
        CloseHandle(file);
    }
    return TRUE;
}
