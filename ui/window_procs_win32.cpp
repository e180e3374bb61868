// The window layer's three window procedures: each message to its handler.
#include "ui/window_procs_win32.h"

#include "ui/dpi_win32.h"
#include "ui/window_input_win32.h"
#include "ui/window_layout_win32.h"
#include "ui/window_paint_win32.h"

#ifndef WM_DPICHANGED
// Defined only where the SDK headers lack it, so that the DPI case in MainProc compiles.
#define WM_DPICHANGED 0x02E0
#endif
#ifndef ENDSESSION_CLOSEAPP
// Defined only where the SDK headers lack it; it is tested against WM_ENDSESSION's lParam.
#define ENDSESSION_CLOSEAPP 0x00000001
#endif

namespace {

// True only when the window under the cursor is a known control with its own cursor, so that
// MainProc can return TRUE and DefWindowProc does not set the class cursor over it.
bool OnMainSetCursor(HWND under) {
    ControlState* control = ControlOf(under);
    if (control == nullptr || !control->ownCursor) {
        return false;
    }
    SetCursor(control->ownCursor.get());
    return true;
}

// Only BN_CLICKED from a known control raises Clicked; other codes and unknown senders are
// dropped.
void OnMainCommand(HWND from, WORD code) {
    ControlState* control = ControlOf(from);
    if (control != nullptr && code == BN_CLICKED) {
        RaisePlainEvent(control->row->recordId, EventKind::Clicked);
    }
}

// An item of the definition's own in the window menu; the system's go on.
bool OnMainSysCommand(WPARAM command) {
    // The system uses the low four bits of the command value, so they are masked off before the
    // lookup: 0x0123 is looked up as 0x0120.
    const MenuItemRow* item =
        FindMenuItem(*g_window.definition, static_cast<uint16_t>(command & 0xFFF0));
    // False sends the command on to DefWindowProc, so move, close and the other system items still
    // work.
    if (item == nullptr) {
        return false;
    }
    RaisePlainEvent(item->recordId, EventKind::Clicked);
    return true;
}

// The window menu is about to open: each of the definition's items reads its
// state now. The window has no other menu (and Wine's window menu from a right
// click on the caption does not say it is one).
void OnMainMenuOpening() {
    // Each item raises MenuOpening, in the definition's order, on every WM_INITMENUPOPUP;
    // DefWindowProc still runs afterwards.
    for (int k = 0; k < g_window.definition->menuItemCount; ++k) {
        RaisePlainEvent(g_window.definition->menuItems[k].recordId, EventKind::MenuOpening);
    }
}

void OnMainDestroy() {
    // Raised while the window and its controls still exist; the state is only cleared later, at
    // WM_NCDESTROY.
    RaisePlainEvent(g_window.definition->window->recordId, EventKind::WillBeDestroyed);
}

void OnMainQueryEndSession() {
    // MainProc answers TRUE whatever the event does, so the end of the session is not refused
    // here.
    RaisePlainEvent(g_window.definition->window->recordId, EventKind::SessionQueried);
}

void OnMainEndSession(bool ending, bool closeApp) {
    // False: the end was called off, and nothing changes.
    if (!ending) {
        return;
    }
    // An installer or update closes the program (Restart Manager) and expects
    // it to end itself: the ordinary close, which shows every hidden window.
    if (closeApp) {
        // In this case SessionEnds is not raised; the events come from WM_DESTROY and WM_NCDESTROY
        // instead.
        DestroyWindow(g_window.hwnd);
        return;
    }
    RaisePlainEvent(g_window.definition->window->recordId, EventKind::SessionEnds);
}

void OnMainGone() {
    // After this, ControlOf, ControlByRecord and IsProgramWindow find nothing, so any later
    // message falls to the default handling.
    g_window.hwnd = nullptr;
    g_window.controlCount = 0;
    // The quit is posted only once the message loop has been entered, and never while silent.
    if (g_window.loopEntered && !g_window.silent) {
        PostQuitMessage(0);
    }
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window not found in the table gets DefWindowProcW, not the saved button procedure.
    ControlState* control = ControlOf(hwnd);
    if (control == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Every case still forwards to this procedure at the end, so the cases add to the standard
    // button's behaviour rather than replace it.
    WNDPROC standard = control->buttonProc;
    switch (message) {
    case WM_GETDLGCODE:
        return CallWindowProcW(standard, hwnd, message, wParam, lParam) | DLGC_UNDEFPUSHBUTTON;
    case WM_MOUSEMOVE:
        OnButtonMouseMove(*control, wParam);
        RaiseMouseMessage(*control, message, lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        RaiseMouseMessage(*control, message, lParam);
        break;
    case WM_MOUSELEAVE:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        // Losing the mouse, the focus or the capture clears the hot look.
        SetHot(*control, false);
        break;
    case WM_SETFOCUS:
        // Records this button as the one that last had the focus.
        g_window.lastFocus = hwnd;
        break;
    case WM_ENABLE:
        OnButtonEnable(*control, wParam != 0);
        break;
    default:
        break;
    }
    return CallWindowProcW(standard, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlState* control = ControlOf(hwnd);
    if (control == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT:
        // Labels and picture boxes share this class, and the row's kind picks the painter;
        // returning 0 skips DefWindowProc's painting.
        if (control->row->kind == ControlKind::PictureBox) {
            PaintPictureBox(hwnd, *control);
        } else {
            PaintLabel(hwnd, *control);
        }
        return 0;
    case kFeedbackMessage:
        // The sender gets RaiseFeedbackEvent's result directly.
        return RaiseFeedbackEvent(*control, wParam, lParam);
    case WM_CAPTURECHANGED:
        RaisePlainEvent(control->row->recordId, EventKind::CaptureLost);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        RaiseMouseMessage(*control, message, lParam);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        ScaleNonClientWithDpi(hwnd);
        break;
    case WM_ERASEBKGND:
        // Returning 1 tells the system that the background is erased.
        PaintMainBackground(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_DRAWITEM:
        DrawOwnerButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_SETCURSOR:
        if (OnMainSetCursor(reinterpret_cast<HWND>(wParam))) {
            return TRUE;
        }
        break;
    case WM_COMMAND:
        OnMainCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_SYSCOMMAND:
        if (OnMainSysCommand(wParam)) {
            return 0;
        }
        break;
    case WM_INITMENUPOPUP:
        OnMainMenuOpening();
        break;
    case WM_SETFOCUS:
        OnMainSetFocus();
        return 0;
    case WM_DESTROY:
        OnMainDestroy();
        return 0;
    case WM_QUERYENDSESSION:
        OnMainQueryEndSession();
        return TRUE;
    case WM_ENDSESSION:
        OnMainEndSession(wParam != 0, (static_cast<DWORD>(lParam) & ENDSESSION_CLOSEAPP) != 0);
        return 0;
    case WM_ACTIVATEAPP:
        OnMainActivateApp(wParam != 0);
        break;
    case WM_DPICHANGED:
        // HIWORD(wParam) is the new DPI, and lParam is the rectangle the system suggests.
        OnMainDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_NCDESTROY:
        // DefWindowProc still runs after the state is cleared.
        OnMainGone();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
