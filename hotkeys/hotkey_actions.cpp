// The actions the keys run: one row each, and the table of their handlers.
#include "hotkeys/hotkey_actions.h"

#include "app/globals.h"
#include "ui/window_definition.h"
#include "ui/window_events.h"

// One key may hide the window and show it again: a press hides it while it is
// shown and shows it otherwise.
constexpr SharedKey kHideOrShow = {ToggleTarget, "隐藏/显示"};

constexpr HotkeyAction kHotkeyActions[] = {
    {{0, 0x70}, "隐藏窗口", kHideButton, L"HideWindowKey", HideTarget, &kHideOrShow},
    {{0, 0x71}, "显示窗口", kShowButton, L"ShowWindowKey", ShowTarget, &kHideOrShow},
    {{0, 0x72}, "隐藏工具", kHideToolButton, L"HideToolKey", ToggleToolWindow, nullptr},
};
static_assert(sizeof kHotkeyActions / sizeof kHotkeyActions[0] == kActionCount,
              "one row per action: kActionCount (app/globals.h) counts them");

namespace {

// A DimArray as the runtime lays one out: one dimension, its size, the elements.
struct ActionTable {
    int32_t dimensions, count;
    Subroutine actions[kActionCount];
};

constexpr ActionTable TableOfRows() {
    ActionTable table = {1, kActionCount, {}};
    for (int k = 0; k < kActionCount; ++k) {
        table.actions[k] = kHotkeyActions[k].run;
    }
    return table;
}
constexpr ActionTable kActionTable = TableOfRows();

} // namespace

const DimArray* const HotkeyActionTable = reinterpret_cast<const DimArray*>(&kActionTable);
