// The probe's commands about any window: another program's, the one under a
// point, and the tool's windows as a whole.
#include "tests/e2e/probe_commands.h"
#include "tests/e2e/probe_support.h"

#include "target/target_system.h"
#include "target/window_marks.h"
#include "ui/window_definition.h"

#include "tests/e2e/line_output.h"

#include <cwchar>

int ShowAnyWindow(const wchar_t* handleText) {
    HWND hwnd = nullptr;
    if (!ParseHandle(handleText, &hwnd)) {
        Out("error=bad handle");
        return 2;
    }
    const bool exists = IsWindow(hwnd) != 0;
    Out(std::string("exists=") + (exists ? "1" : "0"));
    if (!exists) {
        return 1;
    }
    RECT outer;
    GetWindowRect(hwnd, &outer);
    Out(std::string("visible=") + (IsWindowVisible(hwnd) ? "1" : "0"));
    Out("rect=" + Rect(outer));
    Out("class=" + ClassOf(hwnd));
    Out("parent=" + Handle(GetAncestor(hwnd, GA_PARENT)));
    Out("caption=" + Caption(hwnd));
    // Its own visible style: a child of a hidden parent is not "visible" but is shown.
    Out(std::string("shown=") + ((GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0 ? "1" : "0"));
    // Its place in the Z order among the top-level windows, 0 on top, and whether the user
    // works in it.
    int z = 0;
    for (HWND above = GetWindow(GetAncestor(hwnd, GA_ROOT), GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV)) {
        ++z;
    }
    Out("z=" + std::to_string(z));
    // Its place among its siblings, 0 on top: for a child, its dialog's Tab order.
    int siblingZ = 0;
    for (HWND above = GetWindow(hwnd, GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV)) {
        ++siblingZ;
    }
    Out("sibling_z=" + std::to_string(siblingZ));
    Out(std::string("foreground=") + (GetForegroundWindow() == hwnd ? "1" : "0"));
    // The mark a run of the tool leaves on a window it hides.
    const auto process = reinterpret_cast<uintptr_t>(GetPropW(hwnd, kMarkProcessProperty));
    const auto start = reinterpret_cast<uintptr_t>(GetPropW(hwnd, kMarkStartProperty));
    const auto seen = reinterpret_cast<uintptr_t>(GetPropW(hwnd, kMarkSeenProperty));
    Out(process == 0 ? std::string("mark=none")
                     : "mark=" + std::to_string(process) + "," + std::to_string(start) + "," +
                           (seen != 0 ? "seen" : "on-its-way"));
    return 0;
}

namespace {

BOOL CALLBACK ListTool(HWND hwnd, LPARAM) {
    if (ClassOf(hwnd) == Utf8(kMainWindowClass)) {
        DWORD process = 0;
        GetWindowThreadProcessId(hwnd, &process);
        Out("tool=" + std::to_string(reinterpret_cast<uintptr_t>(hwnd)) + "," +
            std::to_string(process));
    }
    return TRUE;
}

} // namespace

int ListTools() {
    EnumWindows(ListTool, 0);
    return 0;
}

int ShowAt(const wchar_t* xText, const wchar_t* yText) {
    POINT at = {static_cast<LONG>(std::wcstol(xText, nullptr, 10)),
                static_cast<LONG>(std::wcstol(yText, nullptr, 10))};
    HWND hwnd = WindowFromPoint(at);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    Out("at=" + std::to_string(reinterpret_cast<uintptr_t>(hwnd)));
    Out("at_root=" + std::to_string(reinterpret_cast<uintptr_t>(GetAncestor(hwnd, GA_ROOT))));
    Out("at_class=" + ClassOf(hwnd));
    Out(std::string("at_is_tool=") + (process != 0 && process == ToolProcess() ? "1" : "0"));
    return 0;
}

int ShowToolWindows() {
    const DWORD process = ToolProcess();
    if (process == 0) {
        Out("tool_windows=0");
        return 1;
    }
    Out("tool_windows=" + std::to_string(VisibleWindowsOf(process).size()));
    return 0;
}

int PostClose(const wchar_t* handleText) {
    HWND hwnd = nullptr;
    if (!ParseHandle(handleText, &hwnd)) {
        Out("error=bad handle");
        return 2;
    }
    const bool posted = PostMessageW(hwnd, WM_CLOSE, 0, 0) != 0;
    Out(std::string("posted=") + (posted ? "1" : "0"));
    return posted ? 0 : 1;
}
