// Who a window belongs to and whether it is shown (window_identity_win32.cpp).
#pragma once
#include "target/target_system.h"

// Who a window belongs to. A handle that the system has given to a new window
// since names another process, thread or class, so the tool never acts on it.
constexpr int32_t kClassNameLimit = 256;
struct WindowIdentity {
    uint32_t process = 0;      // 0: no window
    uint32_t processStart = 0; // ms, low 32 bits; 0 where the process cannot be opened
    uint32_t thread = 0;
    char16_t className[kClassNameLimit] = {};
};
// False, with an empty identity, when the handle names no window. The process
// of the window read last is held open, so that a check of the same window
// again asks the system less; SysReleaseHeldProcess lets it go.
bool SysReadIdentity(WindowHandle window, WindowIdentity* identity);
void SysReleaseHeldProcess();

// The window's own visible style (a child of a hidden parent counts as shown).
enum class WindowState { Gone, Hidden, Shown };
WindowState SysWindowState(WindowHandle window);
