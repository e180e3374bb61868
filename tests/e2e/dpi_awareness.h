// Per-monitor DPI awareness for the test helpers, asked for at run time: the
// probe reads every window in physical pixels, as the screenshot shows them,
// and a target can be a DPI-aware program. Without the function (Wine 8) it
// does nothing, and at 96 DPI there is nothing to tell apart.
#pragma once
#include <windows.h>

inline const HANDLE kPerMonitorAwareV2Context = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

inline bool BecomePerMonitorAware() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    const auto set = reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    return set != nullptr && set(kPerMonitorAwareV2Context) != FALSE;
}
