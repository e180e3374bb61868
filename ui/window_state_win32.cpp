// The window layer's state and the lookups every room uses.
#include "ui/window_state_win32.h"

WindowLayerState g_window;

ControlState* ControlOf(HWND hwnd) {
    // This is a linear search of the first controlCount entries, which returns nullptr when none
    // matches.
    for (int k = 0; k < g_window.controlCount; ++k) {
        if (g_window.controls[k].hwnd == hwnd) {
            return &g_window.controls[k];
        }
    }
    return nullptr;
}

ControlState* ControlByRecord(int32_t recordId) {
    for (int k = 0; k < g_window.controlCount; ++k) {
        // The row is dereferenced here, so every counted control must have one.
        if (g_window.controls[k].row->recordId == recordId) {
            return &g_window.controls[k];
        }
    }
    return nullptr;
}

bool IsProgramWindow(HWND hwnd) {
    return g_window.hwnd != nullptr && hwnd != nullptr &&
           (hwnd == g_window.hwnd || IsChild(g_window.hwnd, hwnd));
}

COLORREF ResolveColour(uint32_t colour) {
    // kButtonFaceColour maps to the current system button face; any other value is used as a
    // COLORREF unchanged.
    return colour == kButtonFaceColour ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}
