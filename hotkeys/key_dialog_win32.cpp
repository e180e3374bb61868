// The dialog that chooses the keys: built from one row per control, laid out
// at its own DPI with its own font, modal on the tool's window.
#include "hotkeys/hotkey_actions.h"
#include "hotkeys/hotkey_handlers.h"
#include "hotkeys/hotkey_system.h"
#include "hotkeys/key_dialog.h"

#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "app/system_dlls_win32.h"
#include "ui/dpi_scale.h"
#include "ui/handles_win32.h"
#include "ui/window_api.h"
#include "ui/window_input_win32.h"
#include "ui/window_layout_win32.h"

#include <commctrl.h>
#include <windows.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

struct DialogRow {
    const wchar_t* className;
    int16_t id;
    DWORD style, exStyle;
    int16_t left, top, width, height; // 96-DPI pixels in the client area
    const wchar_t* caption;           // null: the name of the action of a label
};

// An action's line, one per action, kKeyDialogLine apart from the first: its
// name, its field and, beside it, "+ Win" when the key has a Win the field
// cannot show.
constexpr DialogRow kActionLine[] = {
    {L"STATIC", kKeyDialogFirstLabel, SS_LEFT | SS_CENTERIMAGE, 0, 12, 12, 76, 24, nullptr},
    {HOTKEY_CLASSW, kKeyDialogFirstKey, WS_TABSTOP, WS_EX_CLIENTEDGE, 92, 12, 158, 24, L""},
    {L"STATIC", kKeyDialogFirstWin, SS_LEFT | SS_CENTERIMAGE, 0, 254, 12, 46, 24, L""},
};
// Below the last line.
constexpr int16_t kBelowLines = 12 + kKeyDialogLine * kActionCount;
constexpr DialogRow kEndRows[] = {
    // Why the keys were not taken, when they were not.
    {L"STATIC", kKeyDialogMessage, SS_LEFT, 0, 12, kBelowLines, 288, 40, L""},
    {L"BUTTON", kKeyDialogRestore, WS_TABSTOP, 0, 12, kBelowLines + 46, 80, 24, L"恢复默认"},
    {L"BUTTON", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 172, kBelowLines + 46, 60, 24, L"确定"},
    {L"BUTTON", IDCANCEL, WS_TABSTOP, 0, 240, kBelowLines + 46, 60, 24, L"取消"},
};
constexpr int kLineRows = sizeof kActionLine / sizeof kActionLine[0];
constexpr int kEndRowCount = sizeof kEndRows / sizeof kEndRows[0];
static_assert(kBelowLines + 46 + 24 + 12 == kKeyDialogHeight, "the buttons end the client area");

struct DialogRows {
    DialogRow rows[kLineRows * kActionCount + kEndRowCount];
};

// Creation order is the tab order: the lines, then the rest.
constexpr DialogRows RowsOfDialog() {
    DialogRows out = {};
    int at = 0;
    for (int k = 0; k < kActionCount; ++k) {
        for (DialogRow row : kActionLine) {
            row.id = static_cast<int16_t>(row.id + k);
            row.top = static_cast<int16_t>(row.top + kKeyDialogLine * k);
            out.rows[at++] = row;
        }
    }
    for (const DialogRow& row : kEndRows) {
        out.rows[at++] = row;
    }
    return out;
}
constexpr DialogRows kDialog = RowsOfDialog();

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
    HWND window;
    int dpi;
    UniqueFont font; // its own: the tool's window remakes its font at its own DPI change
    UniqueHook hook; // while it is open, keys typed into a field reach it first
    int typedInto;   // the field a combination was typed into
    ChosenKey typed;
};

KeyDialog g_dialog;        // the dialog's state
bool g_dialogOpen = false; // the dialog is open

HWND Item(int id) {
    return GetDlgItem(g_dialog.window, id);
}

// The hotkey control's modifiers; it has no Win.
const ModifierEncoding kControlModifiers = {HOTKEYF_CONTROL, HOTKEYF_SHIFT, HOTKEYF_ALT, 0};

WORD ControlValueOf(ChosenKey key) {
    BYTE flags =
        static_cast<BYTE>(RecodeModifiers(key.modifiers, kModifierBits, kControlModifiers));
    flags |= SysIsExtendedKey(key.virtualKey) ? HOTKEYF_EXT : 0;
    return MAKEWORD(key.virtualKey, flags);
}

ChosenKey KeyOfControlValue(WORD value) {
    return {RecodeModifiers(HIBYTE(value), kControlModifiers, kModifierBits), LOBYTE(value)};
}

// The field shows the key; a Win modifier is said beside it.
void SetField(int k, ChosenKey key) {
    const WORD value = ControlValueOf(key);
    SendMessageW(Item(kKeyDialogFirstKey + k), HKM_SETHOTKEY, value, 0);
    g_dialog.shown[k] = key;
    g_dialog.filled[k] = value;
    SetWindowTextW(Item(kKeyDialogFirstWin + k), (key.modifiers & kModWin) ? L"+ Win" : L"");
}

void Fill(const ChosenKey* keys) {
    for (int k = 0; k < kActionCount; ++k) {
        SetField(k, keys[k]);
    }
    SetWindowTextW(Item(kKeyDialogMessage), L"");
}

// The field of action k, when it has the focus; -1 otherwise.
int FieldWithFocus() {
    const HWND focus = GetFocus();
    for (int k = 0; k < kActionCount; ++k) {
        if (focus != nullptr && focus == Item(kKeyDialogFirstKey + k)) {
            return k;
        }
    }
    return -1;
}

// The modifier keys, either side, as the system has them down.
const BYTE kHeldKeys[][2] = {{VK_CONTROL, kModControl},
                             {VK_SHIFT, kModShift},
                             {VK_MENU, kModAlt},
                             {VK_LWIN, kModWin},
                             {VK_RWIN, kModWin}};

void PutTypedKey() {
    if (g_dialogOpen) {
        SetField(g_dialog.typedInto, g_dialog.typed);
    }
}

// A combination typed into a field goes into it before any program that holds
// it sees it. Plain keys (Tab, Esc, Backspace) and the system's own
// combinations (Alt+F4, Alt+Tab) go their usual way.
bool TakeTypedKey(WPARAM message, DWORD virtualKey) {
    const int k = FieldWithFocus();
    int32_t modifiers = 0;
    for (const BYTE* held : kHeldKeys) {
        modifiers |= GetAsyncKeyState(held[0]) < 0 ? held[1] : 0;
    }
    const ChosenKey key = {modifiers, static_cast<int32_t>(virtualKey)};
    const KeyRefusal why = RefusalOfKey(key);
    if (k < 0 || GetForegroundWindow() != g_dialog.window || why == KeyRefusal::NotAKey ||
        why == KeyRefusal::NoModifier || why == KeyRefusal::System) {
        return false;
    }
    // WM_KEYDOWN and WM_SYSKEYDOWN are even, their releases odd. The key goes
    // into its field once the field has taken the modifier presses queued
    // before it.
    if ((message & 1) == 0) {
        g_dialog.typedInto = k;
        g_dialog.typed = key;
        RunAfterPendingEvents(PutTypedKey);
    }
    return true;
}

LRESULT CALLBACK OnTypedKey(int code, WPARAM message, LPARAM info) {
    if (code == HC_ACTION && g_dialogOpen &&
        TakeTypedKey(message, reinterpret_cast<const KBDLLHOOKSTRUCT*>(info)->vkCode)) {
        return 1;
    }
    return CallNextHookEx(nullptr, code, message, info);
}

// Every control from its row at the dialog's DPI, in the dialog's font; the
// old font goes once no control uses it.
void LayOut() {
    const HFONT made = MakeFontForDpi(g_dialog.dpi);
    const auto font = reinterpret_cast<WPARAM>(
        made != nullptr ? made : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    for (const DialogRow& row : kDialog.rows) {
        const HWND control = Item(row.id);
        const ScaledBox box =
            ScaleBoxForDpi(row.left, row.top, row.width, row.height, g_dialog.dpi);
        SetWindowPos(control, nullptr, box.left, box.top, box.width, box.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, font, TRUE);
    }
    g_dialog.font.reset(made);
}

void MakeControls() {
    for (const DialogRow& row : kDialog.rows) {
        wchar_t caption[16];
        const wchar_t* text =
            row.caption != nullptr
                ? row.caption
                : Widen(kHotkeyActions[row.id - kKeyDialogFirstLabel].name, caption, 16);
        CreateWindowExW(row.exStyle, row.className, text, WS_CHILD | WS_VISIBLE | row.style, 0, 0,
                        0, 0, g_dialog.window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                        GetModuleHandleW(nullptr), nullptr);
    }
    LayOut();
}

// The client area at the dialog's DPI, centred on `around` and kept wholly
// inside the work area of the monitor nearest to it.
void PlaceDialog(const RECT& around) {
    RECT outer, inner;
    GetWindowRect(g_dialog.window, &outer);
    GetClientRect(g_dialog.window, &inner);
    const ScaledBox client = ScaleBoxForDpi(0, 0, kKeyDialogWidth, kKeyDialogHeight, g_dialog.dpi);
    const int width = client.width + (outer.right - outer.left) - inner.right;
    const int height = client.height + (outer.bottom - outer.top) - inner.bottom;
    int left = (around.left + around.right - width) / 2;
    int top = (around.top + around.bottom - height) / 2;
    MONITORINFO info = {sizeof info, {}, {}, 0};
    if (GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        left = left + width > work.right ? work.right - width : left;
        top = top + height > work.bottom ? work.bottom - height : top;
        left = left < work.left ? work.left : left;
        top = top < work.top ? work.top : top;
    }
    SetWindowPos(g_dialog.window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Another monitor's scale: the controls are laid out again from their rows, not
// scaled by the dialog manager (turned off at the start where it would).
void OnDialogDpiChanged(UINT dpi, const RECT* at) {
    if (!IsPlausibleDpiChange(dpi, at)) {
        return;
    }
    g_dialog.dpi = static_cast<int>(dpi);
    LayOut();
    PlaceDialog(*at);
}

BOOL OnDialogInit(HWND dialog) {
    g_dialogOpen = true;
    g_dialog.window = dialog;
    // Windows 10 1703 on rescales a dialog itself, with the system font.
    using DpiBehavior = BOOL(WINAPI*)(HWND, int, int);
    const auto behave = LoadedFunction<DpiBehavior>(L"user32.dll", "SetDialogDpiChangeBehavior");
    if (behave != nullptr) {
        behave(dialog, 1, 1); // DDC_DISABLE_ALL
    }
    MakeControls();
    Fill(g_dialog.shown);
    RECT over;
    GetWindowRect(GetWindow(dialog, GW_OWNER), &over);
    PlaceDialog(over);
    g_dialog.hook.reset(
        SetWindowsHookExW(WH_KEYBOARD_LL, OnTypedKey, GetModuleHandleW(nullptr), 0));
    if (!g_dialog.hook) {
        TraceFailedCall("SetWindowsHookExW", GetLastError());
    }
    SetFocus(Item(kKeyDialogFirstKey));
    return FALSE; // the focus is set
}

void OnDialogOk(HWND dialog) {
    ChosenKey keys[kActionCount];
    for (int k = 0; k < kActionCount; ++k) {
        const WORD value =
            static_cast<WORD>(SendMessageW(Item(kKeyDialogFirstKey + k), HKM_GETHOTKEY, 0, 0));
        keys[k] = value == g_dialog.filled[k] ? g_dialog.shown[k] : KeyOfControlValue(value);
    }
    KeyText message;
    if (TryChosenKeys(keys, &message)) {
        EndDialog(dialog, IDOK);
        return;
    }
    wchar_t text[sizeof message.text];
    SetWindowTextW(Item(kKeyDialogMessage), Widen(message.text, text, sizeof message.text));
}

void OnDialogCommand(HWND dialog, WORD id, WORD code) {
    const int k = id - kKeyDialogFirstKey;
    if (code == EN_CHANGE && k >= 0 && k < kActionCount) {
        // The user changed the field: a Win it held is gone (SetField sets
        // both after its own change).
        g_dialog.filled[k] = 0xFFFF; // no value of the control
        SetWindowTextW(Item(kKeyDialogFirstWin + k), L"");
        return;
    }
    switch (id) {
    case IDOK:
        OnDialogOk(dialog);
        break;
    case IDCANCEL:
        QuietEscAfterCancel();
        EndDialog(dialog, IDCANCEL);
        break;
    case kKeyDialogRestore: {
        ChosenKey defaults[kActionCount];
        for (int k = 0; k < kActionCount; ++k) {
            defaults[k] = kHotkeyActions[k].defaultKey;
        }
        Fill(defaults);
        break;
    }
    default:
        break;
    }
}

INT_PTR CALLBACK KeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnDialogInit(dialog);
    case WM_COMMAND:
        OnDialogCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DPICHANGED:
        OnDialogDpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void SysChooseKeys(const ChosenKey keys[kActionCount]) {
    // A second command while it is open brings the open one to the front.
    if (g_dialogOpen) {
        SetWindowPos(g_dialog.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&init);
    for (int k = 0; k < kActionCount; ++k) {
        g_dialog.shown[k] = keys[k];
    }
    g_dialog.dpi = LayoutDpi();
    HWND owner = static_cast<HWND>(ControlHandle(kMainWindowId, kWindowRecordId));
    if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                reinterpret_cast<const DLGTEMPLATE*>(&kTemplate), owner,
                                KeyDialogProc, 0) == -1) {
        TraceFailedCall("DialogBoxIndirectParamW", GetLastError());
    }
    g_dialogOpen = false;
    g_dialog.hook.reset();
    g_dialog.font.reset();
}

void SysTypeKeyIntoDialog(ChosenKey key) {
    const int k = g_dialogOpen ? FieldWithFocus() : -1;
    if (k >= 0) {
        SetField(k, key);
    }
}
