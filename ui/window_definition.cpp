// The main window and its controls as data, with the handlers its events run.
#include "ui/window_definition.h"

#include "app/runtime.h"
#include "ui/window_events.h"

namespace {

const WindowRow kMainWindow = {
    kMainWindowId,
    kWindowRecordId,
    kProgramTitle,
    50,
    50,
    254,
    134,
    /*centred*/ true,
    /*minimiseBox*/ true,
    /*maximiseBox*/ false,
    /*controlBox*/ true,
    /*alwaysOnTop*/ true,
    /*showInTaskbar*/ true,
    /*visible*/ true,
    /*escCloses*/ true,
    /*enterMovesFocus*/ false,
    kButtonFaceColour,
};

// Creation order; the stacking order is the reverse.
const ControlRow kControls[] = {
    {ControlKind::PictureBox, "图片框1", kCrossHairBox, kChildCrossHairBox, 207, 3, 32, 32, L"",
     0x000000, kButtonFaceColour, true, false},
    {ControlKind::Label, "标签1", kHotkeyReceiver, kChildHotkeyReceiver, 9, 7, 23, 24, L"窗口",
     0x000000, kButtonFaceColour, false, false},
    {ControlKind::Label, "编辑框1", kTitleBox, kChildTitleBox, 39, 7, 161, 24, L"", 0x800000,
     0xECECEC, true, false},
    {ControlKind::OwnerDrawButton, "按钮1", kHideButton, kChildHideButton, 10, 51, 73, 40,
     L"F1 隐藏窗口", 0, 0, false, true},
    {ControlKind::OwnerDrawButton, "按钮2", kShowButton, kChildShowButton, 90, 51, 73, 40,
     L"F2 显示窗口", 0, 0, false, true},
    {ControlKind::OwnerDrawButton, "超按钮3", kHideToolButton, kChildHideToolButton, 170, 51, 73,
     40, L"F3 隐藏工具", 0, 0, false, true},
};

const ButtonColours kButtonColours = {0x000000, 0xFCFDDF, 0x000000, 0xF7F999, 0x000000, 0xFCFDDF};

const EventBinding kBindings[] = {
    // Windows left hidden by a run that was killed come back before anything else.
    {kWindowRecordId, EventKind::Loading, OnMainWindowLoading, nullptr, nullptr},
    {kWindowRecordId, EventKind::Created, OnMainWindowCreated, nullptr, nullptr},
    {kWindowRecordId, EventKind::WillBeDestroyed, OnMainWindowClosing, nullptr, nullptr},
    // The process is ended without its window being destroyed: the same clean-up, now.
    {kWindowRecordId, EventKind::SessionEnds, OnMainWindowClosing, nullptr, nullptr},
    // Before any program is ended: their questions must come up on windows the user sees.
    {kWindowRecordId, EventKind::SessionQueried, ShowEveryHiddenWindow, nullptr, nullptr},
    {kHideButton, EventKind::Clicked, HideTarget, nullptr, nullptr},
    {kShowButton, EventKind::Clicked, ShowTarget, nullptr, nullptr},
    // Its caption promises the F3 action, so a click does what F3 does.
    {kHideToolButton, EventKind::Clicked, ToggleToolWindow, nullptr, nullptr},
    {kHotkeyReceiver, EventKind::Feedback, nullptr, nullptr, OnHotkeyFeedback},
    {kCrossHairBox, EventKind::LeftButtonDown, nullptr, OnPickPress, nullptr},
    {kCrossHairBox, EventKind::LeftButtonUp, nullptr, OnPickRelease, nullptr},
    {kCrossHairBox, EventKind::MouseMove, nullptr, OnPickMove, nullptr},
    // Losing the capture ends a pick as a release would.
    {kCrossHairBox, EventKind::CaptureLost, OnPickCaptureLost, nullptr, nullptr},
    {kCrossHairBox, EventKind::DragCancelled, OnPickCancel, nullptr, nullptr},
    {kShowAllItem, EventKind::Clicked, ShowEveryHiddenWindow, nullptr, nullptr},
    {kChooseKeysItem, EventKind::Clicked, OnChooseKeys, nullptr, nullptr},
    // Read afresh each time the menu opens: another program may have changed it.
    {kStartWithWindowsItem, EventKind::MenuOpening, ShowStartWithWindows, nullptr, nullptr},
    {kStartWithWindowsItem, EventKind::Clicked, OnStartWithWindows, nullptr, nullptr},
};

const MenuItemRow kMenuItems[] = {
    {kShowAllItem, kShowAllCommand, kShowAllCaption, false},
    {kChooseKeysItem, kChooseKeysCommand, kChooseKeysCaption, false},
    {kStartWithWindowsItem, kStartWithWindowsCommand, kStartWithWindowsCaption, true},
};

const WindowDefinition kMainDefinition = {
    &kMainWindow,
    kControls,
    static_cast<int>(sizeof kControls / sizeof kControls[0]),
    &kButtonColours,
    1,
    kBindings,
    static_cast<int>(sizeof kBindings / sizeof kBindings[0]),
    kMenuItems,
    static_cast<int>(sizeof kMenuItems / sizeof kMenuItems[0]),
};

} // namespace

const WindowDefinition* FindWindowDefinition(int32_t windowId) {
    return windowId == kMainWindowId ? &kMainDefinition : nullptr;
}

const MenuItemRow* FindMenuItem(const WindowDefinition& definition, uint16_t command) {
    for (int k = 0; k < definition.menuItemCount; ++k) {
        if (definition.menuItems[k].command == command) {
            return &definition.menuItems[k];
        }
    }
    return nullptr;
}

const EventBinding* FindBinding(const WindowDefinition& definition, int32_t recordId,
                                EventKind event) {
    for (int k = 0; k < definition.bindingCount; ++k) {
        const EventBinding& b = definition.bindings[k];
        if (b.recordId == recordId && b.event == event) {
            return &b;
        }
    }
    return nullptr;
}
