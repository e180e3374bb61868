// The handlers' interface to the window: properties read and written by
// number, and the handles of the window and its controls.
#include "ui/window_api.h"

#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "app/value_rules.h"
#include "ui/images.h"
#include "ui/window_layout_win32.h"
#include "ui/window_state_win32.h"

#include <cwchar>

namespace {

DimArray* CopyBytes(const DimArray* value) {
    DimArray* copy = nullptr;
    AssignArray(&copy, value, 1);
    return copy;
}

void WritePicture(ControlState& control, const DimArray* value) {
    DimArray* copy = CopyBytes(value);
    FreeBlock(control.pictureValue);
    control.pictureValue = copy;
    control.picture.reset(MakePictureFromValue(copy, LayoutDpi()));
    InvalidateRect(control.hwnd, nullptr, FALSE);
}

void WriteMousePointer(ControlState& control, const DimArray* value) {
    DimArray* copy = CopyBytes(value);
    FreeBlock(control.pointerValue);
    control.pointerValue = copy;
    control.ownCursor.reset(MakeCursorFromValue(copy, LayoutDpi()));
    // Putting the pointer back where it is makes the new shape show at once.
    POINT at;
    GetCursorPos(&at);
    SetCursorPos(at.x, at.y);
}

// UTF-8, widened to at most `limit` characters: a label's title in Unicode as
// its window has it, a button's caption. The text a control already shows is
// not set again: a drag writes the title on every move, and an unchanged
// caption is not drawn again.
void WriteCaption(ControlState& control, const char* text, int limit) {
    wchar_t wide[kLabelCaptionLength];
    wchar_t current[kLabelCaptionLength];
    const int size = limit < kLabelCaptionLength ? limit : kLabelCaptionLength;
    Widen(text, wide, size);
    GetWindowTextW(control.hwnd, current, kLabelCaptionLength);
    if (std::wcscmp(current, wide) == 0) {
        return;
    }
    SetWindowTextW(control.hwnd, wide);
    InvalidateRect(control.hwnd, nullptr, FALSE);
}

// A check item of the window menu, shown checked or not.
void CheckMenuRow(int32_t recordId, bool checked) {
    const WindowDefinition& definition = *g_window.definition;
    for (int k = 0; k < definition.menuItemCount; ++k) {
        const MenuItemRow& item = definition.menuItems[k];
        if (item.recordId == recordId && item.checkItem) {
            CheckMenuItem(GetSystemMenu(g_window.hwnd, FALSE), item.command,
                          MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
        }
    }
}

} // namespace

int32_t ReadProperty(int32_t windowId, int32_t recordId, int32_t property) {
    if (windowId != kMainWindowId || g_window.hwnd == nullptr) {
        return 0;
    }
    if (recordId == kWindowRecordId) {
        switch (property) {
        case kPropVisible:
            return IsWindowVisible(g_window.hwnd) ? 1 : 0;
        case kPropShowInTaskbar:
            return g_window.showInTaskbar ? 1 : 0;
        default:
            return 0;
        }
    }
    ControlState* control = ControlByRecord(recordId);
    if (control != nullptr && property == kPropDisabled) {
        return IsWindowEnabled(control->hwnd) ? 0 : 1;
    }
    return 0;
}

void WriteProperty(int32_t windowId, int32_t recordId, int32_t property, int32_t value) {
    if (windowId != kMainWindowId || g_window.hwnd == nullptr) {
        return;
    }
    if (recordId == kWindowRecordId) {
        switch (property) {
        case kPropVisible:
            ShowWindow(g_window.hwnd, value != 0 ? SW_SHOW : SW_HIDE);
            return;
        case kPropShowInTaskbar:
            // Decides the owner only when a window is created: the existing one keeps its button.
            g_window.showInTaskbar = value != 0;
            return;
        case kPropAlwaysOnTop:
            SetWindowPos(g_window.hwnd, value != 0 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
            return;
        default:
            return;
        }
    }
    if (property == kPropChecked) {
        CheckMenuRow(recordId, value != 0);
        return;
    }
    ControlState* control = ControlByRecord(recordId);
    if (control != nullptr && property == kPropDisabled) {
        EnableWindow(control->hwnd, value == 0 ? TRUE : FALSE);
    }
}

void WriteProperty(int32_t windowId, int32_t recordId, int32_t property, const char* text) {
    if (windowId != kMainWindowId || g_window.hwnd == nullptr || property != kPropCaption) {
        return;
    }
    ControlState* control = ControlByRecord(recordId);
    if (control == nullptr) {
        return;
    }
    if (control->row->kind == ControlKind::Label) {
        WriteCaption(*control, text, kLabelCaptionLength);
    } else if (control->row->kind == ControlKind::OwnerDrawButton) {
        WriteCaption(*control, text, kButtonCaptionLength);
    }
}

void WriteProperty(int32_t windowId, int32_t recordId, int32_t property, const DimArray* bytes) {
    if (windowId != kMainWindowId || g_window.hwnd == nullptr) {
        return;
    }
    ControlState* control = ControlByRecord(recordId);
    if (control == nullptr) {
        return;
    }
    if (property == kPropPicture && control->row->kind == ControlKind::PictureBox) {
        WritePicture(*control, bytes);
    } else if (property == kPropMousePointer) {
        WriteMousePointer(*control, bytes);
    }
}

void* ControlHandle(int32_t windowId, int32_t recordId) {
    if (windowId != kMainWindowId) {
        return nullptr;
    }
    if (recordId == kWindowRecordId) {
        return g_window.hwnd;
    }
    ControlState* control = ControlByRecord(recordId);
    return control != nullptr ? control->hwnd : nullptr;
}
