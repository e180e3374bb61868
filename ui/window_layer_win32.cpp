// The window layer's creation and end: the classes, the window and its
// controls made from the definition, and their release.
#include "ui/window_layer_win32.h"

#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "ui/window_input_win32.h"
#include "ui/window_layout_win32.h"
#include "ui/window_procs_win32.h"

#include <commctrl.h>

#include <cstring>

namespace {

// Both classes take double-clicks; false as soon as either cannot be registered, in which case the
// second is not tried.
bool RegisterClasses() {
    return RegisterClassOnce(kMainWindowClass, MainProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS) &&
           RegisterClassOnce(kLabelClass, LabelProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

// Created without WS_VISIBLE: CreateMainWindow shows every control only once the stacking is set.
// A label uses the program's label class, an owner-drawn button the system's BUTTON class; the
// row's childId becomes the control id.
HWND CreateControl(HWND parent, const ControlRow& row) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (row.border) {
        style |= WS_BORDER;
    }
    if (row.tabStop) {
        style |= WS_TABSTOP;
    }
    const wchar_t* cls = kLabelClass;
    if (row.kind == ControlKind::OwnerDrawButton) {
        cls = L"BUTTON";
        style |= BS_OWNERDRAW;
    }
    const RECT box = ControlBox(row);
    return CreateWindowExW(
        0, cls, row.caption, style, box.left, box.top, box.right - box.left, box.bottom - box.top,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.childId)), instance, nullptr);
}

// The pointers are set to null after freeing, so a later ResetWindowState frees nothing twice.
void ReleaseControlValues(ControlState& control) {
    FreeBlock(control.pointerValue);
    control.pointerValue = nullptr;
    FreeBlock(control.pictureValue);
    control.pictureValue = nullptr;
    control.ownCursor.reset();
    control.picture.reset();
    control.background.reset();
}

// Every slot of g_window.controls is released, not only the first controlCount, since a failed
// creation can leave values past the count. The definition and icons are kept.
void ResetWindowState() {
    for (ControlState& control : g_window.controls) {
        ReleaseControlValues(control);
        control = ControlState();
    }
    g_window.controlCount = 0;
    g_window.hwnd = nullptr;
    g_window.lastFocus = nullptr;
    g_window.font.reset();
}

// The items go to the window's system menu, after a separator, and only when the definition has
// any.
void AddMenuItems(HWND hwnd, const WindowDefinition& definition) {
    if (definition.menuItemCount == 0) {
        return;
    }
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (int k = 0; k < definition.menuItemCount; ++k) {
        AppendMenuW(menu, MF_STRING, definition.menuItems[k].command,
                    definition.menuItems[k].caption);
    }
}

bool CreateMainWindow(const WindowDefinition& definition) {
    const WindowRow& w = *definition.window;
    if (!RegisterClasses()) {
        return false;
    }
    // Events raised from here on see an empty layer; silent is cleared so the Loading handler
    // runs, before any window exists.
    ResetWindowState();
    g_window.definition = &definition;
    g_window.showInTaskbar = w.showInTaskbar;
    g_window.silent = false;
    RaisePlainEvent(w.recordId, EventKind::Loading);

    DWORD style = WS_CLIPCHILDREN | WS_CAPTION;
    if (w.controlBox) {
        style |= WS_SYSMENU;
    }
    if (w.minimiseBox) {
        style |= WS_MINIMIZEBOX;
    }
    if (w.maximiseBox) {
        style |= WS_MAXIMIZEBOX;
    }
    const RECT place = PlaceNewWindow(w);
    HWND hwnd = CreateWindowExW(0, kMainWindowClass, w.caption, style, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd == nullptr) {
        return false;
    }
    // Set before FitNewWindowToItsDpi, which reads g_window.hwnd.
    g_window.hwnd = hwnd;
    // Its size, font and icons at the DPI the system gave it.
    FitNewWindowToItsDpi(w);

    AddMenuItems(hwnd, definition);
    if (w.alwaysOnTop) {
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    }

    // Controls past kMaxControls are not created.
    for (int k = 0; k < definition.controlCount && k < kMaxControls; ++k) {
        const ControlRow& row = definition.controls[k];
        ControlState& control = g_window.controls[k];
        control.row = &row;
        control.hwnd = CreateControl(hwnd, row);
        if (control.hwnd == nullptr) {
            return false;
        }
        // Counted one by one, so a creation that fails midway leaves the count naming exactly the
        // controls that exist, for the later release.
        g_window.controlCount = k + 1;
        if (row.kind == ControlKind::OwnerDrawButton) {
            SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(ProgramFont()), FALSE);
            // The button's previous procedure is kept in buttonProc.
            control.buttonProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                control.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
        }
        if (row.kind == ControlKind::PictureBox) {
            // The picture box's brush belongs to the control and is released with its other
            // values.
            control.background.reset(CreateSolidBrush(ResolveColour(row.backColour)));
        }
    }

    // Stacking is the reverse of creation: the last control on top.
    HWND above = HWND_TOP;
    // With three controls, the last goes to HWND_TOP, then the second just below it, then the
    // first below that: the last created ends on top.
    for (int k = g_window.controlCount - 1; k >= 0; --k) {
        SetWindowPos(g_window.controls[k].hwnd, above, 0, 0, 0, 0,
                     SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        above = g_window.controls[k].hwnd;
    }
    for (int k = 0; k < g_window.controlCount; ++k) {
        // SW_SHOWNA: shown without taking the activation.
        ShowWindow(g_window.controls[k].hwnd, SW_SHOWNA);
    }

    RaisePlainEvent(w.recordId, EventKind::Created);
    // A created handler may have ended the window already.
    if (g_window.hwnd != nullptr && w.visible) {
        // Shown only when the definition asks for a visible window.
        ShowWindow(g_window.hwnd, SW_SHOW);
    }
    return true;
}

} // namespace

bool RegisterClassOnce(const wchar_t* name, WNDPROC proc, UINT style) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc;
    // A class already registered by this module counts as success.
    if (GetClassInfoW(instance, name, &wc)) {
        return true;
    }
    std::memset(&wc, 0, sizeof wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // NULL_BRUSH: the system erases no background, and the window paints its own.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

bool InitWindowLayer() {
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&init);
    // Static, so the pointer the runtime keeps stays valid until the process ends.
    static const WindowLayerEnd kEnd = {ReleaseWindowLayer, DestroyProgramWindowsSilently};
    SetWindowLayerEnd(&kEnd);
    return RegisterClasses();
}

void ReleaseWindowLayer() {
    if (g_window.hwnd != nullptr) {
        // Destroyed silently first, so no handler runs while the layer is torn down.
        DestroyProgramWindowsSilently();
    }
    ResetWindowState();
    // The icons survive ResetWindowState, so they are released here.
    g_window.icons[ICON_SMALL].reset();
    g_window.icons[ICON_BIG].reset();
}

bool CreateWindowFromDefinition(int32_t windowId) {
    const WindowDefinition* definition = FindWindowDefinition(windowId);
    // An unknown windowId gives false without creating anything.
    return definition != nullptr && CreateMainWindow(*definition);
}

bool AnyProgramWindow() {
    // The handle may outlive its window; IsWindow checks that it still exists.
    return g_window.hwnd != nullptr && IsWindow(g_window.hwnd);
}

void SetMessageLoopEntered() {
    g_window.loopEntered = true;
}

void DestroyProgramWindowsSilently() {
    // Set before DestroyWindow so the events raised during destruction are dropped; it stays set
    // until the next CreateMainWindow clears it.
    g_window.silent = true;
    if (g_window.hwnd != nullptr && IsWindow(g_window.hwnd)) {
        DestroyWindow(g_window.hwnd);
    }
    g_window.hwnd = nullptr;
}
