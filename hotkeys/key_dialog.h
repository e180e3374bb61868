// The dialog that chooses the keys, as the tests and other programs find it:
// its title and its controls' ids.
#pragma once
#include <cstdint>

constexpr wchar_t kKeyDialogTitle[] = L"选择按键";
// Its client area in 96-DPI pixels, laid out at its DPI.
constexpr int kKeyDialogWidth = 312;
constexpr int kKeyDialogHeight = 190;

enum KeyDialogItem : int16_t {
    kKeyDialogFirstLabel = 191, // one per action, then
    kKeyDialogFirstKey = 201,   // its hotkey control
    kKeyDialogMessage = 210,    // why the keys were not taken
    kKeyDialogRestore = 211,    // 恢复默认; OK and Cancel are IDOK and IDCANCEL
    kKeyDialogFirstWin = 221,   // one per action: "+ Win" beside a key the control cannot show
};
