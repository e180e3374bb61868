// The window layer's state: the window, its controls and what they own, shared
// by the layer's rooms (creation, painting, input and focus, properties).
#pragma once
#include "app/dim_array.h"
#include "ui/handles_win32.h"
#include "ui/window_definition.h"

#include <windows.h>

constexpr int kMaxControls = 8;
// The characters of a button's caption that are written and drawn, with the end.
constexpr int kButtonCaptionLength = 128;
// The characters of a label's caption (a window's title), with the end.
constexpr int kLabelCaptionLength = 512;

struct ControlState {
    const ControlRow* row = nullptr;
    HWND hwnd = nullptr;
    WNDPROC buttonProc = nullptr; // the standard button's procedure, for subclassed buttons
    DimArray* pointerValue = nullptr;
    DimArray* pictureValue = nullptr;
    UniqueCursor ownCursor;
    UniqueIcon picture;
    UniqueBrush background; // the picture box's
    bool hot = false;
    bool hasMouse = false; // a mouse message has come, at lastMouse
    LPARAM lastMouse = 0;
};

struct WindowLayerState {
    const WindowDefinition* definition = nullptr;
    HWND hwnd = nullptr;
    ControlState controls[kMaxControls];
    int controlCount = 0;
    HWND lastFocus = nullptr;
    bool showInTaskbar = false; // set from the definition at creation
    bool silent = false;        // no events: the fatal end is under way
    bool loopEntered = false;
    bool escQuiet = false;  // Esc presses do not close the tool (BeginEscQuiet)
    DWORD escQuietFrom = 0; // the time of the last Esc message in the quiet
    UniqueIcon icons[2];    // ICON_SMALL, ICON_BIG, at the window's DPI
    // The window's, as the system gives it to this per-monitor aware program; 0
    // until the window is placed. Every member starts as zero, so that the state
    // takes no room in the executable's initialised data.
    UINT dpi = 0;
    UniqueFont font; // the text's at that DPI; empty: the stock font is that size already
};

// The one window the program has.
extern WindowLayerState g_window;

ControlState* ControlOf(HWND hwnd);
ControlState* ControlByRecord(int32_t recordId);
// The main window or one of its controls.
bool IsProgramWindow(HWND hwnd);
COLORREF ResolveColour(uint32_t colour);
