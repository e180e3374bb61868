// The tool's entry among the user's start-up programs: where it is kept, the
// system calls that read and change it, and what the user is told when the
// system refuses.
#pragma once
#include <cstdint>

// The value under HKEY_CURRENT_USER that Windows runs at the user's logon:
// REG_SZ, this executable's full path in double quotes.
constexpr wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValueName[] = L"WindowHider";

// The longest path of the executable the entry takes, with its end; a longer
// one is refused rather than cut.
constexpr int32_t kProgramPathUnits = 1024;

// The system refused to add or remove the entry; the item then shows what is there.
constexpr char kStartupRefused[] = "无法更改开机时启动的设置。";

// The executable's full path into `path` (`size` units), ending in a 0; its
// length, or -1 when it does not fit.
int32_t SysProgramPath(char16_t* path, int32_t size);
// The value's text into `text` (`size` units), ending in a 0; its length, or
// -1 when there is no such key or value, it is no REG_SZ, or it does not fit.
int32_t SysReadRunValue(char16_t* text, int32_t size);
// Writes the value (REG_SZ, `length` units and the 0 after them), making the
// key if it is missing; null text removes the value, and the key and its other
// values stay. False when the system refused; a value that was not there is
// removed.
bool SysSetRunValue(const char16_t* text, int32_t length);
// Upper case, as the system compares file names without regard to case.
void SysUpperCase(char16_t* text, int32_t length);
