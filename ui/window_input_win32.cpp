// The window layer's input and focus: events for the handlers, hot buttons,
// Esc and Tab, and the focus.
#include "ui/window_input_win32.h"

#include "app/runtime.h"
#include "ui/window_events.h"

#include <commctrl.h>

namespace {

constexpr LPARAM kKeyWasDown = 1 << 30; // a key message's bit for an auto-repeat

int32_t KeyState() {
    int32_t keys = 0;
    if (GetKeyState(VK_CONTROL) < 0) {
        keys |= kModControl;
    }
    if (GetKeyState(VK_SHIFT) < 0) {
        keys |= kModShift;
    }
    if (GetKeyState(VK_MENU) < 0) {
        keys |= kModAlt;
    }
    return keys;
}

void RaiseMouseEvent(const ControlState& control, EventKind event, LPARAM lParam) {
    if (g_window.silent) {
        return;
    }
    const auto x =
        static_cast<int32_t>(LOWORD(lParam)); // unsigned 16-bit, as the events carry them
    const auto y = static_cast<int32_t>(HIWORD(lParam));
    NotifyRuntimeObserver("mouse", control.row->recordId, static_cast<int32_t>(event), x);
    const EventBinding* b = FindBinding(*g_window.definition, control.row->recordId, event);
    if (b != nullptr && b->mouse != nullptr) {
        b->mouse(x, y, KeyState());
    }
}

// The control of this window that holds the mouse capture (a drag), if any.
ControlState* DraggingControl() {
    HWND capture = GetCapture();
    return capture != nullptr && IsProgramWindow(capture) ? ControlOf(capture) : nullptr;
}

bool CanTakeFocus(HWND hwnd) {
    return hwnd != nullptr && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// The buttons in tab order, which is the creation order.
int ButtonsInTabOrder(HWND* buttons) {
    int n = 0;
    for (int k = 0; k < g_window.controlCount; ++k) {
        if (g_window.controls[k].row->tabStop) {
            buttons[n++] = g_window.controls[k].hwnd;
        }
    }
    return n;
}

void FocusFirstButton() {
    HWND buttons[kMaxControls];
    const int n = ButtonsInTabOrder(buttons);
    for (int k = 0; k < n; ++k) {
        if (CanTakeFocus(buttons[k])) {
            SetFocus(buttons[k]);
            return;
        }
    }
}

void MoveFocus(bool backwards) {
    HWND buttons[kMaxControls];
    const int n = ButtonsInTabOrder(buttons);
    if (n == 0) {
        return;
    }
    HWND focus = GetFocus();
    int at = -1;
    for (int k = 0; k < n; ++k) {
        if (buttons[k] == focus) {
            at = k;
        }
    }
    for (int step = 1; step <= n; ++step) {
        int k =
            at < 0 ? (backwards ? n - step : step - 1) : (at + (backwards ? n - step : step)) % n;
        if (CanTakeFocus(buttons[k])) {
            SetFocus(buttons[k]);
            return;
        }
    }
}

// An Esc that cancelled something is often held on, or pressed again at once:
// neither may close the tool and show every hidden window. Esc presses are
// ignored until Esc has been let go for the double-click time.
void BeginEscQuiet(DWORD time) {
    g_window.escQuiet = true;
    g_window.escQuietFrom = time;
}

// Whether this Esc message (press, repeat or release) closes the tool: a new
// press only, never a repeat, and none while the quiet lasts.
bool EscCloses(const MSG& msg) {
    const bool press = msg.message == WM_KEYDOWN && (msg.lParam & kKeyWasDown) == 0;
    if (g_window.escQuiet) {
        if (!press || msg.time - g_window.escQuietFrom < GetDoubleClickTime()) {
            g_window.escQuietFrom = msg.time;
            return false;
        }
        g_window.escQuiet = false;
    }
    return press;
}

// Esc in the middle of a drag undoes the drag, not the tool.
bool OnEscKey(const MSG& msg, ControlState* dragging) {
    if (dragging != nullptr && msg.message == WM_KEYDOWN) {
        BeginEscQuiet(msg.time);
        RaisePlainEvent(dragging->row->recordId, EventKind::DragCancelled);
        return true;
    }
    if (EscCloses(msg) && KeyState() == 0 && g_window.definition->window->escCloses) {
        SendMessageW(g_window.hwnd, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

} // namespace

void RaisePlainEvent(int32_t recordId, EventKind event) {
    if (g_window.silent || g_window.definition == nullptr) {
        return;
    }
    NotifyRuntimeObserver("event", recordId, static_cast<int32_t>(event), 0);
    const EventBinding* b = FindBinding(*g_window.definition, recordId, event);
    if (b != nullptr && b->plain != nullptr) {
        b->plain();
    }
}

void RaiseMouseMessage(ControlState& control, UINT message, LPARAM lParam) {
    // The system also sends a move where the pointer has not moved (after
    // SetCursorPos, a capture change or a repaint): that is no mouse move.
    const bool moved = !control.hasMouse || lParam != control.lastMouse;
    control.hasMouse = true;
    control.lastMouse = lParam;
    if (message == WM_MOUSEMOVE && !moved) {
        return;
    }
    const EventKind event = message == WM_LBUTTONDOWN ? EventKind::LeftButtonDown
                            : message == WM_LBUTTONUP ? EventKind::LeftButtonUp
                                                      : EventKind::MouseMove;
    RaiseMouseEvent(control, event, lParam);
}

LRESULT RaiseFeedbackEvent(const ControlState& control, WPARAM wParam, LPARAM lParam) {
    if (g_window.silent) {
        return 0;
    }
    const auto first = static_cast<int32_t>(wParam);
    const auto second = static_cast<int32_t>(lParam);
    NotifyRuntimeObserver("feedback", control.row->recordId, first, second);
    const EventBinding* b =
        FindBinding(*g_window.definition, control.row->recordId, EventKind::Feedback);
    if (b != nullptr && b->feedback != nullptr) {
        b->feedback(first, second);
    }
    return 0; // the handlers give no result
}

void SetHot(ControlState& control, bool hot) {
    if (control.hot == hot) {
        return;
    }
    control.hot = hot;
    InvalidateRect(control.hwnd, nullptr, TRUE);
}

void OnButtonMouseMove(ControlState& control, WPARAM keys) {
    if ((keys & MK_LBUTTON) != 0 && !control.hot) {
        return;
    }
    POINT at;
    GetCursorPos(&at);
    if (WindowFromPoint(at) != control.hwnd) {
        SetHot(control, false);
        return;
    }
    if (!control.hot) {
        SetHot(control, true);
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, control.hwnd, 0};
        _TrackMouseEvent(&track);
    }
}

void OnButtonEnable(ControlState& control, bool enabled) {
    if (!enabled) {
        HWND next = GetNextDlgTabItem(g_window.hwnd, control.hwnd, FALSE);
        SetFocus(next != nullptr && next != control.hwnd ? next : g_window.hwnd);
    }
    InvalidateRect(control.hwnd, nullptr, TRUE);
}

void OnMainSetFocus() {
    HWND last = g_window.lastFocus;
    if (last != nullptr && IsWindow(last) && IsChild(g_window.hwnd, last) && CanTakeFocus(last)) {
        SetFocus(last);
        return;
    }
    FocusFirstButton();
}

void OnMainActivateApp(bool active) {
    // A drag does not outlive the tool's time in the foreground: the capture
    // goes, and its loss ends the drag.
    if (!active && DraggingControl() != nullptr) {
        ReleaseCapture();
    }
}

bool PreTranslateProgramMessage(MSG* msg) {
    const bool keyDown = msg->message == WM_KEYDOWN;
    if ((!keyDown && msg->message != WM_KEYUP) || !IsProgramWindow(msg->hwnd)) {
        return false;
    }
    ControlState* dragging = DraggingControl();
    // Shift changes what a drag picks: it counts at once, without a move.
    if (msg->wParam == VK_SHIFT && dragging != nullptr) {
        RaiseMouseEvent(*dragging, EventKind::MouseMove, dragging->lastMouse);
        return true;
    }
    if (msg->wParam == VK_ESCAPE) {
        return OnEscKey(*msg, dragging);
    }
    if (msg->wParam == VK_TAB && keyDown && (KeyState() & (kModControl | kModAlt)) == 0) {
        MoveFocus((KeyState() & kModShift) != 0);
        return true;
    }
    return false;
}

void QuietEscAfterCancel() {
    if (GetKeyState(VK_ESCAPE) < 0) {
        BeginEscQuiet(static_cast<DWORD>(GetMessageTime()));
    }
}
