// The dialog that chooses the three keys: built from one row per control, laid
// out at the tool window's DPI, modal on that window.
#include "hotkeys/hotkey_handlers.h"
#include "hotkeys/hotkey_system.h"
#include "hotkeys/key_dialog.h"

#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "ui/window_api.h"
#include "ui/window_input_win32.h"
#include "ui/window_layout_win32.h"

#include <commctrl.h>
#include <windows.h>

namespace {

// The client area in 96-DPI pixels.
constexpr int kDialogWidth = 262;
constexpr int kDialogHeight = 190;

struct DialogRow {
    const wchar_t* className;
    int16_t id;
    DWORD style, exStyle;
    int16_t left, top, width, height; // 96-DPI pixels in the client area
    const wchar_t* caption;           // null: the name of the action of a label
};

// Creation order is the tab order.
const DialogRow kRows[] = {
    {L"STATIC", kKeyDialogFirstLabel, SS_LEFT | SS_CENTERIMAGE, 0, 12, 12, 76, 24, nullptr},
    {HOTKEY_CLASSW, kKeyDialogFirstKey, WS_TABSTOP, WS_EX_CLIENTEDGE, 92, 12, 158, 24, L""},
    {L"STATIC", kKeyDialogFirstLabel + 1, SS_LEFT | SS_CENTERIMAGE, 0, 12, 44, 76, 24, nullptr},
    {HOTKEY_CLASSW, kKeyDialogFirstKey + 1, WS_TABSTOP, WS_EX_CLIENTEDGE, 92, 44, 158, 24, L""},
    {L"STATIC", kKeyDialogFirstLabel + 2, SS_LEFT | SS_CENTERIMAGE, 0, 12, 76, 76, 24, nullptr},
    {HOTKEY_CLASSW, kKeyDialogFirstKey + 2, WS_TABSTOP, WS_EX_CLIENTEDGE, 92, 76, 158, 24, L""},
    // Why the keys were not taken, when they were not.
    {L"STATIC", kKeyDialogMessage, SS_LEFT, 0, 12, 108, 238, 40, L""},
    {L"BUTTON", kKeyDialogRestore, WS_TABSTOP, 0, 12, 154, 80, 24, L"恢复默认"},
    {L"BUTTON", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 122, 154, 60, 24, L"确定"},
    {L"BUTTON", IDCANCEL, WS_TABSTOP, 0, 190, 154, 60, 24, L"取消"},
};

// The template holds the dialog's style and title alone: the controls come
// from the rows. DLGTEMPLATE's fields, then no menu, the dialog class, the title.
const struct alignas(4) {
    DWORD style, exStyle;
    WORD count;
    int16_t x, y, cx, cy;
    WORD menu, windowClass;
    wchar_t title[5];
} kTemplate = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               {kKeyDialogTitle[0], kKeyDialogTitle[1], kKeyDialogTitle[2], kKeyDialogTitle[3], 0}};

struct KeyDialog {
    // As filled in: a Win modifier, which the control cannot show, stays while
    // the user leaves that control as it was.
    ChosenKey shown[kActionCount];
    WORD filled[kActionCount];
    HWND keys[kActionCount]; // the hotkey controls
    HWND message;
};

WORD ControlValueOf(ChosenKey key) {
    BYTE flags = 0;
    flags |= (key.modifiers & kModControl) ? HOTKEYF_CONTROL : 0;
    flags |= (key.modifiers & kModShift) ? HOTKEYF_SHIFT : 0;
    flags |= (key.modifiers & kModAlt) ? HOTKEYF_ALT : 0;
    flags |= IsExtendedKey(key.virtualKey) ? HOTKEYF_EXT : 0;
    return MAKEWORD(key.virtualKey, flags);
}

ChosenKey KeyOfControlValue(WORD value) {
    const BYTE flags = HIBYTE(value);
    int32_t modifiers = 0;
    modifiers |= (flags & HOTKEYF_CONTROL) ? kModControl : 0;
    modifiers |= (flags & HOTKEYF_SHIFT) ? kModShift : 0;
    modifiers |= (flags & HOTKEYF_ALT) ? kModAlt : 0;
    return {modifiers, LOBYTE(value)};
}

KeyDialog* g_open = nullptr; // the dialog's state while it is open

KeyDialog& StateOf(HWND dialog) {
    return *reinterpret_cast<KeyDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

void Fill(HWND dialog, const ChosenKey* keys) {
    KeyDialog& state = StateOf(dialog);
    for (int k = 0; k < kActionCount; ++k) {
        state.shown[k] = keys[k];
        state.filled[k] = ControlValueOf(keys[k]);
        SendMessageW(state.keys[k], HKM_SETHOTKEY, state.filled[k], 0);
    }
    SetWindowTextW(state.message, L"");
}

void MakeControls(HWND dialog, KeyDialog& state) {
    const WPARAM font = reinterpret_cast<WPARAM>(ProgramFont());
    for (const DialogRow& row : kRows) {
        wchar_t caption[16];
        const wchar_t* text =
            row.caption != nullptr
                ? row.caption
                : Widen(kKeyActions[row.id - kKeyDialogFirstLabel].action, caption, 16);
        const RECT box = ScaledRect(row.left, row.top, row.width, row.height);
        HWND control =
            CreateWindowExW(row.exStyle, row.className, text, WS_CHILD | WS_VISIBLE | row.style,
                            box.left, box.top, box.right - box.left, box.bottom - box.top, dialog,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, font, FALSE);
        if (row.id >= kKeyDialogFirstKey && row.id < kKeyDialogFirstKey + kActionCount) {
            state.keys[row.id - kKeyDialogFirstKey] = control;
        }
        if (row.id == kKeyDialogMessage) {
            state.message = control;
        }
    }
}

// The client area at the layout's DPI, centred on the tool's window.
void PlaceDialog(HWND dialog, HWND owner) {
    const RECT client = ScaledRect(0, 0, kDialogWidth, kDialogHeight);
    RECT outer, inner, over;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &inner);
    GetWindowRect(owner, &over);
    const int width = client.right + (outer.right - outer.left) - inner.right;
    const int height = client.bottom + (outer.bottom - outer.top) - inner.bottom;
    SetWindowPos(dialog, nullptr, (over.left + over.right - width) / 2,
                 (over.top + over.bottom - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL OnDialogInit(HWND dialog, LPARAM state) {
    SetWindowLongPtrW(dialog, DWLP_USER, state);
    KeyDialog& keys = StateOf(dialog);
    MakeControls(dialog, keys);
    Fill(dialog, keys.shown);
    PlaceDialog(dialog, GetWindow(dialog, GW_OWNER));
    SetFocus(keys.keys[0]);
    return FALSE; // the focus is set
}

void OnDialogOk(HWND dialog) {
    KeyDialog& state = StateOf(dialog);
    ChosenKey keys[kActionCount];
    for (int k = 0; k < kActionCount; ++k) {
        const WORD value = static_cast<WORD>(SendMessageW(state.keys[k], HKM_GETHOTKEY, 0, 0));
        keys[k] = value == state.filled[k] ? state.shown[k] : KeyOfControlValue(value);
    }
    KeyText message;
    if (TryChosenKeys(keys, &message)) {
        EndDialog(dialog, IDOK);
        return;
    }
    wchar_t text[sizeof message.text];
    SetWindowTextW(state.message, Widen(message.text, text, sizeof message.text));
}

void OnDialogCommand(HWND dialog, WORD id) {
    switch (id) {
    case IDOK:
        OnDialogOk(dialog);
        break;
    case IDCANCEL:
        QuietEscAfterCancel();
        EndDialog(dialog, IDCANCEL);
        break;
    case kKeyDialogRestore: {
        const ChosenKey defaults[kActionCount] = {
            kKeyActions[0].defaultKey, kKeyActions[1].defaultKey, kKeyActions[2].defaultKey};
        Fill(dialog, defaults);
        break;
    }
    default:
        break;
    }
}

INT_PTR CALLBACK KeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnDialogInit(dialog, lParam);
    case WM_COMMAND:
        OnDialogCommand(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void SysChooseKeys(const ChosenKey keys[kActionCount]) {
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&init);
    KeyDialog state = {{keys[0], keys[1], keys[2]}, {}, {}, nullptr};
    g_open = &state;
    HWND owner = static_cast<HWND>(ControlHandle(kMainWindowId, kWindowRecordId));
    if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                reinterpret_cast<const DLGTEMPLATE*>(&kTemplate), owner,
                                KeyDialogProc, reinterpret_cast<LPARAM>(&state)) == -1) {
        TraceFailedCall("DialogBoxIndirectParamW", GetLastError());
    }
    g_open = nullptr;
}

void SysTypeKeyIntoDialog(ChosenKey key) {
    HWND focus = GetFocus();
    for (int k = 0; g_open != nullptr && k < kActionCount; ++k) {
        if (g_open->keys[k] == focus) {
            SendMessageW(focus, HKM_SETHOTKEY, ControlValueOf(key), 0);
        }
    }
}
