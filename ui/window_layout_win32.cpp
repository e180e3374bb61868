// The window's layout at its DPI: sizes, font, pointers and picture for the
// monitor the window is on, and again after a move to another scale.
#include "ui/window_layout_win32.h"

#include "ui/dpi_scale.h"
#include "ui/dpi_win32.h"
#include "ui/images.h"

int LayoutDpi() {
    return static_cast<int>(g_window.dpi);
}

namespace {

SIZE ScaledWindowSize(const WindowRow& row) {
    return {ScaleForDpi(row.width, LayoutDpi()), ScaleForDpi(row.height, LayoutDpi())};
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
    MakeProgramFont();
    const SIZE size = ScaledWindowSize(row);
    RECT outer;
    GetWindowRect(g_window.hwnd, &outer);
    if (outer.right - outer.left != size.cx || outer.bottom - outer.top != size.cy) {
        SetWindowPos(g_window.hwnd, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void OnMainDpiChanged(UINT dpi, const RECT& suggested) {
    g_window.dpi = dpi;
    SetWindowPos(g_window.hwnd, nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutControls();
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
