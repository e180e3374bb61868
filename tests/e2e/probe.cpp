// Looks at the running tool from outside and prints what it finds as key=value lines (UTF-8).
//   wh_probe window                 the main window
//   wh_probe controls               one line per child, in Z-order, fields separated by tabs
//   wh_probe focus                  the focus of the tool's GUI thread, and the foreground window
//   wh_probe close-button           a screen point of the caption's close button, by hit test
//   wh_probe colours                system colours the tool paints with, as r,g,b
//   wh_probe wait-window <seconds>  exit 0 once the main window exists and is visible, else 1
//   wh_probe wait-gone <seconds>    exit 0 once there is no main window, else 1
//   wh_probe capture                the mouse capture of the tool's GUI thread
//   wh_probe keys                   whether Shift, Ctrl and Alt are down, as the system has them
//   wh_probe msgbox                 the tool's message box (#32770), and whether the tool is
//                                   topmost
//   wh_probe win <decimal hwnd>     any window: whether it exists, is visible, its rect, title,
//                                   its place in the Z order (and among its siblings) and the
//                                   mark a run of the tool left on it
//   wh_probe at <x> <y>             WindowFromPoint from this process: the window, its top-level
//                                   window, and whether it belongs to the tool's process
//   wh_probe tools                  every main window of the tool, by handle and process id
//   wh_probe tool-windows           how many visible top-level windows the tool's process has
//   wh_probe close <decimal hwnd>   posts WM_CLOSE to a window
//   wh_probe dpi                    the DPI and DPI awareness of the tool's window, and the
//                                   size its title bar and borders have at 96 DPI (frame_96)
//   wh_probe key-dialog             the dialog that chooses the keys: its rect, the work area of
//                                   its monitor, whether the tool is disabled under it, then one
//                                   line per control (id, class, rect, caption, and a hotkey
//                                   control's key as HKM_GETHOTKEY)
//   wh_probe screen                 the DPI and the screen's size as this process sees them
//   wh_probe menu                   the popup menu on the screen (#32768), if one is shown: its
//                                   rect (its items are read from a screenshot: a menu of another
//                                   process is out of Wine's reach)
// The probe is per-monitor DPI-aware (v2) where the system has that: every rectangle it prints
// is in physical pixels, as a screenshot shows them. wh_probe --dpi-unaware <command> runs the
// command as a program that knows nothing of DPI; screen's dpi_aware=1 or 0 says which it is.
// Exit code 1 also when there is no main window (or no close button); 2 on bad usage.
#include "hotkeys/key_dialog.h"
#include "tests/e2e/dpi_awareness.h"
#include "tests/e2e/probe_commands.h"
#include "tests/e2e/probe_support.h"

#include "tests/e2e/line_output.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

int ShowWindowFacts() {
    HWND hwnd = MainWindow();
    Out(std::string("exists=") + (hwnd != nullptr ? "1" : "0"));
    if (hwnd == nullptr) {
        return 1;
    }
    RECT outer;
    RECT client;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    const LONG exstyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    Out("hwnd=" + Handle(hwnd));
    Out("rect=" + Rect(outer));
    Out("size=" + Size(outer));
    Out("client=" + Size(client));
    Out("client_origin=" + std::to_string(origin.x) + "," + std::to_string(origin.y));
    Out("style=" + Hex(static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE))));
    Out("exstyle=" + Hex(static_cast<unsigned long>(exstyle)));
    Out(std::string("topmost=") + ((exstyle & WS_EX_TOPMOST) != 0 ? "1" : "0"));
    Out(std::string("visible=") + (IsWindowVisible(hwnd) ? "1" : "0"));
    Out("owner=" + Handle(GetWindow(hwnd, GW_OWNER)));
    Out("caption=" + Caption(hwnd));
    // The window's thread answers a message: it neither hangs nor crashed.
    DWORD_PTR result = 0;
    const bool answers =
        SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    Out(std::string("responding=") + (answers ? "1" : "0"));
    // The text as any other program asks the window itself for it, across
    // processes and through this system's ANSI code page if the window is ANSI.
    wchar_t text[256] = L"";
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &result);
    Out("wm_gettext=" + Utf8(text));
    Out(std::string("unicode=") + (IsWindowUnicode(hwnd) ? "1" : "0"));
    Out("acp=" + std::to_string(GetACP()));
    return 0;
}

int ShowControls() {
    HWND hwnd = MainWindow();
    if (hwnd == nullptr) {
        Out("exists=0");
        return 1;
    }
    int index = 0;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT), ++index) {
        RECT outer;
        RECT client;
        GetWindowRect(child, &outer);
        GetClientRect(child, &client);
        Out("z=" + std::to_string(index) + "\tid=" + std::to_string(GetDlgCtrlID(child)) +
            "\tclass=" + ClassOf(child) +
            "\tstyle=" + Hex(static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE))) +
            "\trect=" + Rect(outer) + "\tclient=" + Size(client) +
            "\tenabled=" + (IsWindowEnabled(child) ? "1" : "0") +
            "\tvisible=" + (IsWindowVisible(child) ? "1" : "0") + "\tcaption=" + Caption(child));
    }
    Out("count=" + std::to_string(index));
    return 0;
}

// The main window and what its GUI thread holds (focus, active window, capture).
bool ToolThreadInfo(HWND* hwnd, GUITHREADINFO* info) {
    *hwnd = MainWindow();
    if (*hwnd == nullptr) {
        Out("exists=0");
        return false;
    }
    std::memset(info, 0, sizeof *info);
    info->cbSize = sizeof *info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(*hwnd, nullptr), info)) {
        Out("error=GetGUIThreadInfo " + std::to_string(GetLastError()));
        return false;
    }
    return true;
}

int ShowFocus() {
    HWND hwnd = nullptr;
    GUITHREADINFO info;
    if (!ToolThreadInfo(&hwnd, &info)) {
        return 1;
    }
    HWND focus = info.hwndFocus;
    const bool inTool = focus != nullptr && (focus == hwnd || IsChild(hwnd, focus));
    Out("focus=" + Handle(focus));
    Out("focus_id=" + std::to_string(inTool && focus != hwnd ? GetDlgCtrlID(focus) : -1));
    Out("focus_class=" + (focus != nullptr ? ClassOf(focus) : std::string()));
    Out("focus_caption=" + (focus != nullptr ? Caption(focus) : std::string()));
    Out(std::string("focus_in_tool=") + (inTool ? "1" : "0"));
    Out(std::string("active_is_tool=") + (info.hwndActive == hwnd ? "1" : "0"));
    HWND foreground = GetForegroundWindow();
    Out("foreground=" + Handle(foreground));
    Out("foreground_class=" + (foreground != nullptr ? ClassOf(foreground) : std::string()));
    RECT rect = {0, 0, 0, 0};
    if (foreground != nullptr) {
        GetWindowRect(foreground, &rect);
    }
    Out("foreground_rect=" + Rect(rect));
    Out(std::string("foreground_is_tool=") + (foreground == hwnd ? "1" : "0"));
    return 0;
}

// Asks the window itself, so the point follows its frame and caption metrics.
int ShowCloseButton() {
    HWND hwnd = MainWindow();
    if (hwnd == nullptr) {
        Out("exists=0");
        return 1;
    }
    RECT outer;
    GetWindowRect(hwnd, &outer);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    const int y = (outer.top + origin.y) / 2; // the caption's middle line
    int first = -1;
    int last = -1;
    for (int x = outer.right - 1; x >= outer.left; --x) {
        DWORD_PTR hit = 0;
        if (!SendMessageTimeoutW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000,
                                 &hit)) {
            Out("error=WM_NCHITTEST " + std::to_string(GetLastError()));
            return 1;
        }
        if (hit == HTCLOSE) {
            last = last < 0 ? x : last;
            first = x;
        } else if (last >= 0) {
            break;
        }
    }
    if (last < 0) {
        Out("close_button=none");
        return 1;
    }
    Out("close_button=" + std::to_string((first + last) / 2) + "," + std::to_string(y));
    Out("close_span=" + std::to_string(first) + "-" + std::to_string(last));
    return 0;
}

// The same session's colours, so the expected face and frame follow the prefix's theme.
int ShowColours() {
    const struct {
        const char* name;
        int index;
    } colours[] = {
        {"btnface", COLOR_BTNFACE},
        {"windowframe", COLOR_WINDOWFRAME},
        {"btnshadow", COLOR_BTNSHADOW},
        {"btnhighlight", COLOR_BTNHIGHLIGHT},
        {"activecaption", COLOR_ACTIVECAPTION},
    };
    for (const auto& c : colours) {
        Out(std::string(c.name) + "=" + Rgb(GetSysColor(c.index)));
    }
    return 0;
}

// Polls until the window is there (visible) or gone, up to the deadline.
int WaitFor(bool wantPresent, const wchar_t* secondsText) {
    wchar_t* end = nullptr;
    const double seconds = std::wcstod(secondsText, &end);
    if (end == secondsText || seconds < 0) {
        Out("error=bad seconds");
        return 2;
    }
    const DWORD start = GetTickCount();
    const DWORD limit = static_cast<DWORD>(seconds * 1000);
    for (;;) {
        HWND hwnd = MainWindow();
        // A hidden window is not gone: only a missing one is.
        const bool done = wantPresent ? hwnd != nullptr && IsWindowVisible(hwnd) : hwnd == nullptr;
        if (done) {
            Out(std::string("waited_ms=") + std::to_string(GetTickCount() - start));
            return 0;
        }
        if (GetTickCount() - start >= limit) {
            Out(std::string("timeout=") +
                (wantPresent ? "window not found" : "window still there"));
            return 1;
        }
        Sleep(100);
    }
}

int ShowCapture() {
    HWND hwnd = nullptr;
    GUITHREADINFO info;
    if (!ToolThreadInfo(&hwnd, &info)) {
        return 1;
    }
    HWND capture = info.hwndCapture;
    const bool child = capture != nullptr && IsChild(hwnd, capture);
    Out("capture=" + Handle(capture));
    Out("capture_id=" + std::to_string(child ? GetDlgCtrlID(capture) : -1));
    Out(std::string("capture_is_tool=") + (capture == hwnd ? "1" : "0"));
    return 0;
}

// xdotool can lose a key's release after a button's: the system then holds it.
int ShowKeys() {
    Out(std::string("shift=") + (GetAsyncKeyState(VK_SHIFT) < 0 ? "1" : "0"));
    Out(std::string("control=") + (GetAsyncKeyState(VK_CONTROL) < 0 ? "1" : "0"));
    Out(std::string("alt=") + (GetAsyncKeyState(VK_MENU) < 0 ? "1" : "0"));
    return 0;
}

// The topmost flag is read at the same moment, as it is meant to change while the box is open.
int ShowMessageBoxFacts() {
    HWND tool = MainWindow();
    if (tool == nullptr) {
        Out("exists=0");
        return 1;
    }
    const LONG exstyle = GetWindowLongW(tool, GWL_EXSTYLE);
    Out(std::string("tool_topmost=") + ((exstyle & WS_EX_TOPMOST) != 0 ? "1" : "0"));
    DWORD process = 0;
    GetWindowThreadProcessId(tool, &process);
    HWND box = nullptr;
    for (HWND w : VisibleWindowsOf(process)) {
        if (ClassOf(w) == "#32770") {
            box = w;
            break;
        }
    }
    Out(std::string("box=") + (box != nullptr ? "1" : "0"));
    if (box == nullptr) {
        return 0;
    }
    Out("box_caption=" + Caption(box));
    std::string text;
    std::string okPoint = "none";
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string cls = ClassOf(child);
        if (cls == "Static" && !Caption(child).empty()) {
            text += Caption(child);
        } else if (cls == "Button" && GetDlgCtrlID(child) == IDOK) {
            RECT r;
            GetWindowRect(child, &r);
            okPoint = std::to_string((r.left + r.right) / 2) + "," +
                      std::to_string((r.top + r.bottom) / 2);
        }
    }
    Out("box_text=" + text);
    Out("box_ok=" + okPoint);
    RECT r;
    GetWindowRect(box, &r);
    Out("box_rect=" + Rect(r));
    return 0;
}

int WaitForWindow(const wchar_t* seconds) {
    return WaitFor(true, seconds);
}

int WaitForGone(const wchar_t* seconds) {
    return WaitFor(false, seconds);
}

// awareness: 0 not DPI-aware, 1 system, 2 per monitor; v2 tells per-monitor v2
// from the first per-monitor mode. -1 where the system has no such functions.
int ShowKeyDialog() {
    HWND tool = MainWindow();
    HWND dialog = FindWindowW(L"#32770", kKeyDialogTitle);
    if (tool == nullptr || dialog == nullptr || GetWindow(dialog, GW_OWNER) != tool ||
        !IsWindowVisible(dialog)) {
        Out("exists=0");
        return 1;
    }
    RECT outer;
    RECT client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    Out("exists=1");
    Out("rect=" + Rect(outer));
    Out("client=" + Size(client));
    MONITORINFO monitor = {sizeof monitor, {}, {}, 0};
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    Out("work=" + Rect(monitor.rcWork));
    Out(std::string("tool_enabled=") + (IsWindowEnabled(tool) ? "1" : "0"));
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        const std::string cls = ClassOf(child);
        std::string line = "id=" + std::to_string(GetDlgCtrlID(child)) + "\tclass=" + cls +
                           "\trect=" + Rect(r) + "\tcaption=" + Caption(child);
        if (cls == "msctls_hotkey32") {
            line += "\tkey=" + std::to_string(SendMessageW(child, HKM_GETHOTKEY, 0, 0));
        }
        Out(line);
    }
    return 0;
}

int ShowDpi() {
    HWND hwnd = MainWindow();
    Out(std::string("exists=") + (hwnd != nullptr ? "1" : "0"));
    if (hwnd == nullptr) {
        return 1;
    }
    HMODULE user = GetModuleHandleW(L"user32.dll");
    using ForWindowFn = UINT(WINAPI*)(HWND);
    using ContextOfFn = HANDLE(WINAPI*)(HWND);
    using AwarenessFn = int(WINAPI*)(HANDLE);
    using EqualFn = BOOL(WINAPI*)(HANDLE, HANDLE);
    const auto forWindow = reinterpret_cast<ForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
    const auto contextOf = reinterpret_cast<ContextOfFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetWindowDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<AwarenessFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    const auto equal = reinterpret_cast<EqualFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "AreDpiAwarenessContextsEqual")));
    Out("dpi=" + std::to_string(forWindow != nullptr ? static_cast<int>(forWindow(hwnd)) : -1));
    int aware = -1;
    int v2 = -1;
    if (contextOf != nullptr && awareness != nullptr && equal != nullptr) {
        HANDLE context = contextOf(hwnd);
        aware = awareness(context);
        v2 = equal(context, kPerMonitorAwareV2Context) ? 1 : 0;
    }
    Out("awareness=" + std::to_string(aware));
    Out("v2=" + std::to_string(v2));
    using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto adjust = reinterpret_cast<AdjustFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "AdjustWindowRectExForDpi")));
    RECT frame = {0, 0, 0, 0};
    if (adjust != nullptr) {
        adjust(&frame, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
               static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), 96);
    }
    Out("frame_96=" + Size(frame));
    return 0;
}

// Whether this process became per-monitor DPI aware.
bool g_dpiAware = false;

int ShowScreen() {
    Out(std::string("dpi_aware=") + (g_dpiAware ? "1" : "0"));
    const HDC screen = GetDC(nullptr);
    Out("dpi=" + std::to_string(GetDeviceCaps(screen, LOGPIXELSX)));
    ReleaseDC(nullptr, screen);
    Out("screen=" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "," +
        std::to_string(GetSystemMetrics(SM_CYSCREEN)));
    return 0;
}

int ShowMenu() {
    for (HWND popup = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); popup != nullptr;
         popup = FindWindowExW(nullptr, popup, L"#32768", nullptr)) {
        if (IsWindowVisible(popup)) {
            RECT rect;
            GetWindowRect(popup, &rect);
            Out("exists=1");
            Out("rect=" + Rect(rect));
            return 0;
        }
    }
    Out("exists=0");
    return 1;
}

// Each command with the number of arguments it takes after its name.
struct Command {
    const wchar_t* name;
    int (*none)();
    int (*one)(const wchar_t*);
    int (*two)(const wchar_t*, const wchar_t*);
};

const Command kCommands[] = {
    {L"window", ShowWindowFacts, nullptr, nullptr},
    {L"controls", ShowControls, nullptr, nullptr},
    {L"focus", ShowFocus, nullptr, nullptr},
    {L"close-button", ShowCloseButton, nullptr, nullptr},
    {L"colours", ShowColours, nullptr, nullptr},
    {L"wait-window", nullptr, WaitForWindow, nullptr},
    {L"wait-gone", nullptr, WaitForGone, nullptr},
    {L"capture", ShowCapture, nullptr, nullptr},
    {L"keys", ShowKeys, nullptr, nullptr},
    {L"msgbox", ShowMessageBoxFacts, nullptr, nullptr},
    {L"win", nullptr, ShowAnyWindow, nullptr},
    {L"at", nullptr, nullptr, ShowAt},
    {L"tools", ListTools, nullptr, nullptr},
    {L"tool-windows", ShowToolWindows, nullptr, nullptr},
    {L"close", nullptr, PostClose, nullptr},
    {L"dpi", ShowDpi, nullptr, nullptr},
    {L"key-dialog", ShowKeyDialog, nullptr, nullptr},
    {L"screen", ShowScreen, nullptr, nullptr},
    {L"menu", ShowMenu, nullptr, nullptr},
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool unaware = argc > 1 && std::wcscmp(argv[1], L"--dpi-unaware") == 0;
    if (unaware) {
        --argc;
        ++argv;
    }
    g_dpiAware = !unaware && BecomePerMonitorAware();
    const wchar_t* name = argc > 1 ? argv[1] : L"";
    for (const Command& c : kCommands) {
        if (std::wcscmp(c.name, name) != 0) {
            continue;
        }
        if (c.none != nullptr && argc == 2) {
            return c.none();
        }
        if (c.one != nullptr && argc == 3) {
            return c.one(argv[2]);
        }
        if (c.two != nullptr && argc == 4) {
            return c.two(argv[2], argv[3]);
        }
    }
    Out("error=usage: wh_probe [--dpi-unaware] window|controls|focus|close-button|colours|"
        "wait-window <s>|wait-gone <s>|capture|keys|msgbox|win <hwnd>|at <x> <y>|tools|"
        "tool-windows|close <hwnd>|dpi|key-dialog|screen|menu");
    return 2;
}
