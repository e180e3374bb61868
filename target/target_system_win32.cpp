// The system functions of the target handlers on Win32.
#include "app/globals.h"
#include "app/runtime_win32.h"
#include "target/target_system.h"
#include "target/target_win32.h"

#include <windows.h>

// The point is in screen coordinates; when no window lies under it, WindowFromPoint gives null,
// which becomes 0.
WindowHandle SysWindowFromPoint(int32_t x, int32_t y) {
    POINT at = {x, y};
    return WindowHandleOf(WindowFromPoint(at));
}

int32_t SysGetWindowTitle(WindowHandle window, char16_t* buffer, int32_t limit) {
    // The limit counts the terminating null; the return is the units copied without it, and 0 for
    // an empty title or a failed read.
    return GetWindowTextW(Hwnd(window), reinterpret_cast<wchar_t*>(buffer), limit);
}

int32_t SysAnsiLength(const char16_t* text, int32_t units) {
    // With no output buffer and a size of 0, the call converts nothing and returns the bytes the
    // text would take; the explicit unit count means no terminator is counted.
    return WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text), units, nullptr, 0,
                               nullptr, nullptr);
}

void SysSetCapture(WindowHandle window) {
    SetCapture(Hwnd(window));
}

void SysReleaseCapture() {
    ReleaseCapture();
}

void SysGetWindowRect(WindowHandle window, TargetRectangle* rect) {
    RECT r;
    // When the read fails, `rect` keeps whatever the caller put there.
    if (GetWindowRect(Hwnd(window), &r)) {
        *rect = {r.left, r.top, r.right, r.bottom};
    }
}

bool SysSetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y,
                     int32_t width, int32_t height, uint32_t flags) {
    if (!SetWindowPos(Hwnd(window), Hwnd(insertAfter), x, y, width, height, flags)) {
        // Read at once, before the trace call can change the thread's last error.
        const DWORD error = GetLastError();
        TraceFailedCall("SetWindowPos", error);
        // Only a refusal is the tool's to tell; a window closed meanwhile is
        // what F1 and F2 handle as a closed window already.
        return error != ERROR_ACCESS_DENIED;
    }
    return true;
}

void SysYieldToOtherThreads() {
    Sleep(1);
}

void SysAllowForeground(uint32_t process) {
    // A process id of 0 is skipped; a refusal is only traced, and the show goes on without the
    // leave.
    if (process != 0 && !AllowSetForegroundWindow(process)) {
        TraceFailedCall("AllowSetForegroundWindow", GetLastError());
    }
}

void SysScreenToParent(WindowHandle window, TargetRectangle* rect) {
    if (!SysIsChildWindow(window)) {
        return;
    }
    HWND hwnd = Hwnd(window);
    // Both corners: in a mirrored parent the child's place counts from its
    // right edge, which maps to the smaller x there.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    HWND parent = GetParent(hwnd);
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    // Example: a child spanning screen x 100 to 300 in a mirrored parent might map to client x 200
    // and 0; left becomes 0 and right 200.
    const LONG left = corners[0].x < corners[1].x ? corners[0].x : corners[1].x;
    const LONG right = corners[0].x < corners[1].x ? corners[1].x : corners[0].x;
    *rect = {left, corners[0].y, right, corners[1].y};
}

void SysCursorPos(int32_t* x, int32_t* y) {
    POINT at = {0, 0};
    // Should the read fail, the pointer is reported at 0, 0.
    GetCursorPos(&at);
    *x = at.x;
    *y = at.y;
}

WindowHandle SysRootWindow(WindowHandle window) {
    if (window == 0) {
        return 0;
    }
    // GA_ROOT follows parents, not owners, so an owned popup is its own root.
    return WindowHandleOf(GetAncestor(Hwnd(window), GA_ROOT));
}

int32_t SysGetClassName(WindowHandle window, char16_t* buffer, int32_t limit) {
    return GetClassNameW(Hwnd(window), reinterpret_cast<wchar_t*>(buffer), limit);
}

bool SysHasChildOfClass(WindowHandle parent, const char16_t* className) {
    return FindWindowExW(Hwnd(parent), nullptr, reinterpret_cast<const wchar_t*>(className),
                         nullptr) != nullptr;
}

WindowHandle SysOwnerOf(WindowHandle window) {
    return WindowHandleOf(GetWindow(Hwnd(window), GW_OWNER));
}

bool SysIsChildWindow(WindowHandle window) {
    // A handle naming no window reads a style of 0 and so is not a child.
    return (GetWindowLongW(Hwnd(window), GWL_STYLE) & WS_CHILD) != 0;
}

namespace {

// The search's state, passed through EnumWindows' LPARAM to CollectTaken; `count` may end above
// `limit`.
struct WindowSearch {
    WindowTest test;
    WindowHandle about;
    WindowHandle* out;
    int32_t limit;
    int32_t count;
};

BOOL CALLBACK CollectTaken(HWND hwnd, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    const WindowHandle window = WindowHandleOf(hwnd);
    // Counted past the limit, so that the caller knows how much room to make.
    if (IsWindowVisible(hwnd) && search->test(window, search->about)) {
        if (search->count < search->limit) {
            search->out[search->count] = window;
        }
        // Example: with a limit of 8 and 10 matches, `out` holds the first 8 and the count is 10,
        // so the caller can retry with room for 10.
        ++search->count;
    }
    return TRUE;
}

} // namespace

int32_t SysVisibleWindowsWhere(WindowTest test, WindowHandle about, WindowHandle* out,
                               int32_t limit) {
    WindowSearch search = {test, about, out, limit, 0};
    // EnumWindows walks top-level windows from the top of the Z order down, so `out` is topmost
    // first; the callback always returns TRUE, so the walk is never cut short.
    EnumWindows(CollectTaken, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

WindowHandle SysForegroundWindow() {
    return WindowHandleOf(GetForegroundWindow());
}
