// What the target's Win32 files share: a window handle as an HWND.
#pragma once
#include "target/target_system.h"

#include <windows.h>

inline HWND Hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}
