// The window menu's "开机时启动": whether the user's start-up programs name
// this executable, and adding or removing it when the user chooses the item.
#include "hotkeys/startup_entry.h"

#include "app/runtime.h"
#include "ui/window_api.h"
#include "ui/window_definition.h"
#include "ui/window_events.h"

namespace {

// The path and the quotes around it, with the end.
constexpr int32_t kRunValueUnits = kProgramPathUnits + 2;

// Names this executable as Windows compares paths: without regard to case,
// with or without quotes. A value naming another copy of the tool does not.
bool EntryNamesThisProgram() {
    char16_t program[kProgramPathUnits];
    char16_t value[kRunValueUnits];
    const int32_t length = SysProgramPath(program, kProgramPathUnits);
    int32_t named = SysReadRunValue(value, kRunValueUnits);
    if (length < 0 || named < 0) {
        return false;
    }
    char16_t* path = value;
    if (named >= 2 && value[0] == u'"' && value[named - 1] == u'"') {
        ++path;
        named -= 2;
    }
    if (named != length) {
        return false;
    }
    SysUpperCase(program, length);
    SysUpperCase(path, length);
    for (int32_t k = 0; k < length; ++k) {
        if (path[k] != program[k]) {
            return false;
        }
    }
    return true;
}

// The value names this executable, quoted so that a path with spaces is one.
bool AddEntry() {
    char16_t text[kRunValueUnits];
    const int32_t length = SysProgramPath(text + 1, kProgramPathUnits);
    if (length < 0) {
        return false;
    }
    text[0] = u'"';
    text[length + 1] = u'"';
    text[length + 2] = u'\0';
    return SysSetRunValue(text, length + 2);
}

} // namespace

void ShowStartWithWindows() {
    WriteProperty(kMainWindowId, kStartWithWindowsItem, kPropChecked,
                  EntryNamesThisProgram() ? 1 : 0);
}

void OnStartWithWindows() {
    const bool named = EntryNamesThisProgram();
    if (!(named ? SysSetRunValue(nullptr, 0) : AddEntry())) {
        ShowMessageBox(kStartupRefused, "信息：");
    }
    // What the registry holds now, refused or not.
    ShowStartWithWindows();
}
