// How the helper programs report to the scripts that start them: one line at a
// time on standard output, written at once, so a reader sees it without a flush.
#pragma once
#include <windows.h>

#include <string>

inline void Out(const std::string& line) {
    const std::string s = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), s.data(), static_cast<DWORD>(s.size()), &written,
              nullptr);
}
