// The window's layout at its DPI: sizes, font, pointers and picture for the
// monitor the window is on, and again after a move to another scale.
#include "ui/window_layout_win32.h"

#include "ui/dpi_scale.h"
#include "ui/dpi_win32.h"
#include "ui/images.h"

#include <algorithm>

int LayoutDpi() {
    return static_cast<int>(g_window.dpi);
}

namespace {

SIZE ScaledWindowSize(const WindowRow& row) {
    return {ScaleForDpi(row.width, LayoutDpi()), ScaleForDpi(row.height, LayoutDpi())};
}

// The window is sized by its client area: the definition's size less the title
// bar and borders at 96 DPI, scaled; then whatever the window has around it.
// Windows 8.1 and 10 before 1607 do not scale those, yet scale the outer size
// they suggest as if they did: the controls would be cut off, or a band of
// empty space would show. `flags` has SWP_NOMOVE, or `at` is the place.
void SizeByClientArea(const WindowRow& row, POINT at, UINT flags) {
    HWND hwnd = g_window.hwnd;
    const SIZE frame96 = FrameAt96Dpi(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                                      static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
    // Measured twice: the title bar and borders may change with the first move.
    // A size the window has already asks the system nothing (the start at 96 DPI).
    for (int pass = 0; pass < 2; ++pass) {
        RECT outer, inner;
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &inner);
        const int width = outer.right - outer.left;
        const int height = outer.bottom - outer.top;
        const int wantedWidth =
            ScaleForDpi(row.width - frame96.cx, LayoutDpi()) + width - inner.right;
        const int wantedHeight =
            ScaleForDpi(row.height - frame96.cy, LayoutDpi()) + height - inner.bottom;
        if (wantedWidth == width && wantedHeight == height && (pass > 0 || (flags & SWP_NOMOVE))) {
            break;
        }
        SetWindowPos(hwnd, nullptr, at.x, at.y, wantedWidth, wantedHeight,
                     flags | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Wherever it is asked to go, the window stays on the screen.
LONG OnScreen(LONG at, int first, int length, int span) {
    const int start = GetSystemMetrics(first);
    return std::max<LONG>(start, std::min<LONG>(at, start + GetSystemMetrics(length) - span));
}

// The images are made again from the values they came from, at the new size.
void RemakeImages(ControlState& control) {
    if (control.pictureValue != nullptr) {
        control.picture.reset(MakePictureFromValue(control.pictureValue, LayoutDpi()));
    }
    if (control.pointerValue != nullptr) {
        control.ownCursor.reset(MakeCursorFromValue(control.pointerValue, LayoutDpi()));
    }
}

void LayOutControls() {
    MakeProgramFont();
    const WPARAM font = reinterpret_cast<WPARAM>(ProgramFont());
    SendMessageW(g_window.hwnd, WM_SETFONT, font, FALSE);
    for (int k = 0; k < g_window.controlCount; ++k) {
        ControlState& control = g_window.controls[k];
        const RECT box = ControlBox(*control.row);
        SetWindowPos(control.hwnd, nullptr, box.left, box.top, box.right - box.left,
                     box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (control.row->kind == ControlKind::OwnerDrawButton) {
            SendMessageW(control.hwnd, WM_SETFONT, font, FALSE);
        }
        RemakeImages(control);
        InvalidateRect(control.hwnd, nullptr, TRUE);
    }
}

// The window, its controls and icons at the layout's DPI.
void TakeLayoutDpi(const WindowRow& row, POINT at, UINT flags) {
    SizeByClientArea(row, at, flags);
    LayOutControls();
    SetWindowIcons();
}

} // namespace

RECT PlaceNewWindow(const WindowRow& row) {
    // A centred window goes to the primary monitor, the one SM_CXSCREEN measures.
    RECT at = {row.storedLeft, row.storedTop, row.storedLeft + row.width,
               row.storedTop + row.height};
    if (row.centred) {
        at = {0, 0, 1, 1};
    }
    g_window.dpi = DpiOfMonitorAt(at);
    const SIZE size = ScaledWindowSize(row);
    LONG left = row.storedLeft;
    LONG top = row.storedTop;
    if (row.centred) {
        left = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    }
    return {left, top, left + size.cx, top + size.cy};
}

RECT ControlBox(const ControlRow& row) {
    return ScaledRect(row.left, row.top, row.width, row.height);
}

RECT ScaledRect(int left, int top, int width, int height) {
    const ScaledBox box = ScaleBoxForDpi(left, top, width, height, LayoutDpi());
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

void FitNewWindowToItsDpi(const WindowRow& row) {
    g_window.dpi = DpiOfWindow(g_window.hwnd);
    TakeLayoutDpi(row, {0, 0}, SWP_NOMOVE);
}

bool IsPlausibleDpiChange(UINT dpi, const RECT* suggested) {
    // The system's own message always carries a rectangle and a DPI a monitor
    // can have (half to ten times 96); one that another program made may not.
    return suggested != nullptr && dpi - kDefaultDpi / 2u <= kDefaultDpi * 10u - kDefaultDpi / 2u;
}

void OnMainDpiChanged(UINT dpi, const RECT* suggested) {
    if (!IsPlausibleDpiChange(dpi, suggested)) {
        return;
    }
    g_window.dpi = dpi;
    const WindowRow& row = *g_window.definition->window;
    const SIZE size = ScaledWindowSize(row);
    TakeLayoutDpi(row,
                  {OnScreen(suggested->left, SM_XVIRTUALSCREEN, SM_CXVIRTUALSCREEN, size.cx),
                   OnScreen(suggested->top, SM_YVIRTUALSCREEN, SM_CYVIRTUALSCREEN, size.cy)},
                  0);
}

void SetWindowIcons() {
    // At the sizes the system asks for the window's DPI: the small one in the
    // title bar, the large one for Alt+Tab and the taskbar.
    for (int which = ICON_SMALL; which <= ICON_BIG; ++which) {
        UniqueIcon made(LoadProgramIcon(
            MetricForDpi(which == ICON_BIG ? SM_CXICON : SM_CXSMICON, LayoutDpi())));
        SendMessageW(g_window.hwnd, WM_SETICON, which, reinterpret_cast<LPARAM>(made.get()));
        g_window.icons[which] = static_cast<UniqueIcon&&>(made);
    }
}

int ScaledLength(int length) {
    return ScaleForDpi(length, LayoutDpi());
}

HFONT ProgramFont() {
    return g_window.font ? g_window.font.get()
                         : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT MakeFontForDpi(int dpi) {
    // The stock font is made for the system DPI: at any other, one of the same
    // face at that DPI.
    const int systemDpi = static_cast<int>(SystemDpi());
    LOGFONTW face;
    if (dpi == systemDpi ||
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face) != sizeof face) {
        return nullptr;
    }
    face.lfHeight = MulDiv(face.lfHeight, dpi, systemDpi);
    face.lfWidth = MulDiv(face.lfWidth, dpi, systemDpi);
    return CreateFontIndirectW(&face);
}

void MakeProgramFont() {
    g_window.font.reset(MakeFontForDpi(LayoutDpi()));
}
