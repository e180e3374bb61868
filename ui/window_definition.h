// The main window as data: one row per control, read by the window layer.
#pragma once
#include <cstdint>

enum class ControlKind : uint8_t { Label, PictureBox, OwnerDrawButton };

enum class EventKind : uint8_t {
    Created, // the window and its controls exist, before it is first shown
    WillBeDestroyed,
    Clicked,
    Feedback,       // the label's message 0x8075: (wParam, lParam)
    LeftButtonDown, // (x, y, key state)
    LeftButtonUp,
    MouseMove,
    CaptureLost,    // the mouse capture was taken away from the control
    DragCancelled,  // Esc while the control holds the mouse capture
    Loading,        // the window is about to be created
    SessionEnds,    // the session ends and will end the process without destroying the window
    SessionQueried, // the system asks every program whether the session may end
    MenuOpening,    // the window menu is about to open: raised for each of its items' rows
};

// The label's feedback message: another part of the program sends it to have a
// handler run before the sender goes on.
constexpr unsigned kFeedbackMessage = 0x8075; // WM_APP + 0x75

// Colours are 0x00BBGGRR; this value stands for the system's button face.
constexpr uint32_t kButtonFaceColour = 0xFF000000u;

constexpr int32_t kWindowRecordId = 100728832; // 0x06010000
constexpr int32_t kCrossHairBox = 369164468;   // 图片框1, 0x160100B4: the drag handle
constexpr int32_t kHotkeyReceiver = 369164469; // 标签1, "窗口": gets the hotkeys' feedback
constexpr int32_t kTitleBox = 369164470;       // 编辑框1, the picked title (a label)
constexpr int32_t kHideButton = 369164474;     // 按钮1, F1
constexpr int32_t kShowButton = 369164475;     // 按钮2, F2
constexpr int32_t kHideToolButton = 369164476; // 超按钮3, F3
constexpr int32_t kChooseKeysItem = 369164477; // the window menu's "选择按键"
constexpr int32_t kStartWithWindowsItem = 369164478; // the window menu's "开机时启动"
constexpr int32_t kShowAllItem = 369164479; // the window menu's "显示全部隐藏的窗口"

// The window menu's own items: their commands (below the system's, 0xF000,
// with the low four bits clear) and captions. Their mnemonics differ from the
// system's own items' (R, M, S, N, X, C, and Wine's 关于 Wine, A).
constexpr uint16_t kChooseKeysCommand = 0x0110;
constexpr wchar_t kChooseKeysCaption[] = L"选择按键(&K)…";
constexpr uint16_t kStartWithWindowsCommand = 0x0120;
constexpr wchar_t kStartWithWindowsCaption[] = L"开机时启动(&B)";
constexpr uint16_t kShowAllCommand = 0x0130;
constexpr wchar_t kShowAllCaption[] = L"显示全部隐藏的窗口(&A)";

// The window classes, as other programs find the window by them.
constexpr wchar_t kMainWindowClass[] = L"WindowHiderMain";
constexpr wchar_t kLabelClass[] = L"WindowHiderLabel";

// The controls' child ids (GetDlgCtrlID), as other programs see them.
constexpr int16_t kChildCrossHairBox = 100;
constexpr int16_t kChildHotkeyReceiver = 110;
constexpr int16_t kChildTitleBox = 120;
constexpr int16_t kChildHideButton = 130;
constexpr int16_t kChildShowButton = 140;
constexpr int16_t kChildHideToolButton = 150;

struct ButtonColours {
    uint32_t normalText, normalBack, hotText, hotBack, focusText, focusBack;
};

struct ControlRow {
    ControlKind kind;
    const char* name; // UTF-8, for messages and tests
    int32_t recordId;
    int16_t childId;
    int16_t left, top, width, height;
    const wchar_t* caption;
    uint32_t textColour, backColour; // labels and the picture box
    bool border;                     // a one-pixel line
    bool tabStop;
};

struct WindowRow {
    int32_t windowId;
    int32_t recordId;
    const wchar_t* caption;
    int16_t storedLeft, storedTop, width, height;
    bool centred, minimiseBox, maximiseBox, controlBox, alwaysOnTop, showInTaskbar, visible;
    bool escCloses, enterMovesFocus;
    uint32_t backColour;
};

// An item the window layer adds to the window menu; choosing it raises the
// item's clicked event. A check item shows the property kPropChecked that its
// handlers write, best at the item's MenuOpening event.
struct MenuItemRow {
    int32_t recordId;
    uint16_t command;
    const wchar_t* caption;
    bool checkItem;
};

using PlainHandler = void (*)();
using MouseHandler = void (*)(int32_t x, int32_t y, int32_t keyState);
using FeedbackHandler = void (*)(int32_t first, int32_t second);

struct EventBinding {
    int32_t recordId;
    EventKind event;
    PlainHandler plain;
    MouseHandler mouse;
    FeedbackHandler feedback;
};

struct WindowDefinition {
    const WindowRow* window;
    const ControlRow* controls; // in creation order
    int controlCount;
    const ButtonColours* buttonColours;
    int buttonCaptionShift; // pixels right and down while pressed
    const EventBinding* bindings;
    int bindingCount;
    const MenuItemRow* menuItems; // after a separator at the end of the window menu
    int menuItemCount;
};

// The definition of a window id, or null when there is none.
const WindowDefinition* FindWindowDefinition(int32_t windowId);

const MenuItemRow* FindMenuItem(const WindowDefinition& definition, uint16_t command);
const EventBinding* FindBinding(const WindowDefinition& definition, int32_t recordId,
                                EventKind event);
