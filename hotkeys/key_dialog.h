// The dialog that chooses the keys, as the tests and other programs find it:
// its title and its controls' ids.
#pragma once
#include "app/globals.h"

#include <cstdint>

constexpr wchar_t kKeyDialogTitle[] = L"选择按键";
// Its client area in 96-DPI pixels, laid out at its DPI: a line for each
// action, kKeyDialogLine apart, then the message and the buttons.
constexpr int kKeyDialogWidth = 312;
constexpr int kKeyDialogLine = 32;
constexpr int kKeyDialogHeight = 94 + kKeyDialogLine * kActionCount;

// The ids of the actions' controls stay apart up to nine actions.
static_assert(kActionCount <= 9, "the dialog's ids of one action's controls would meet");
enum KeyDialogItem : int16_t {
    kKeyDialogFirstLabel = 191, // one per action, then
    kKeyDialogFirstKey = 201,   // its hotkey control
    kKeyDialogMessage = 210,    // why the keys were not taken
    kKeyDialogRestore = 211,    // 恢复默认; OK and Cancel are IDOK and IDCANCEL
    kKeyDialogFirstWin = 221,   // one per action: "+ Win" beside a key the control cannot show
};
