// Acts on the running tool from outside, for the hotkey tests:
//   wh_poke boxes                    count the message boxes of the tool's thread
//   wh_poke close-box                press OK on the box that is open for input (the newest)
//   wh_poke feedback <id>            send the label its feedback message (id, 0)
//   wh_poke hold-key <vk> <seconds> [<MOD_ flags>]  hold a system-wide hotkey as another
//                                    program would, then print how many presses reached it
//   wh_poke move <hwnd> <x> <y>      move a top-level window, as the user would move it
//   wh_poke hang <decimal hwnd>      make a wh_target_app stop taking messages; hung=1 once it has
//   wh_poke wake                     let the hung wh_target_app take its messages again
//   wh_poke take-capture             take the mouse capture from the tool's thread, as a window
//                                    that shares its input would
//   wh_poke end-session              WM_QUERYENDSESSION, then WM_ENDSESSION(TRUE), as the system
//                                    sends them when the user logs off; prints the query's answer
//   wh_poke query-end-session        WM_QUERYENDSESSION alone (the end may yet be called off)
//   wh_poke close-app                both with ENDSESSION_CLOSEAPP, as an installer closes a
//   program
//                                    through the Restart Manager
//   wh_poke program-shows <hwnd>     make a wh_target_app show its own window, as a program shows
//   wh_poke program-hides <hwnd>     or hides it from its tray icon; done=1 once it has
//   wh_poke ping <hwnd>              send the window's thread a message that changes nothing;
//                                    answered=1 once it has taken every request sent before
//   wh_poke dpi-changed-bare         post the tool WM_DPICHANGED with no rectangle, as no system
//                                    sends it but any program can
#include "tests/e2e/target_app_requests.h"
#include "ui/window_definition.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace {

HWND Tool() {
    return FindWindowW(kMainWindowClass, nullptr);
}

struct BoxCount {
    DWORD thread;
    int count;
    HWND enabled; // the one box that takes input: the others wait behind it
};

BOOL CALLBACK CountBox(HWND hwnd, LPARAM context) {
    auto* c = reinterpret_cast<BoxCount*>(context);
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    if (std::wcscmp(cls, L"#32770") == 0 && GetWindowThreadProcessId(hwnd, nullptr) == c->thread &&
        IsWindowVisible(hwnd)) {
        ++c->count;
        if (IsWindowEnabled(hwnd)) {
            c->enabled = hwnd;
        }
    }
    return TRUE;
}

int Boxes() {
    HWND tool = Tool();
    if (tool == nullptr) {
        std::printf("tool=0\n");
        return 1;
    }
    BoxCount c = {GetWindowThreadProcessId(tool, nullptr), 0, nullptr};
    EnumWindows(CountBox, reinterpret_cast<LPARAM>(&c));
    std::printf("boxes=%d\n", c.count);
    std::fflush(stdout);
    return 0;
}

int CloseBox() {
    HWND tool = Tool();
    BoxCount c = {tool ? GetWindowThreadProcessId(tool, nullptr) : 0, 0, nullptr};
    EnumWindows(CountBox, reinterpret_cast<LPARAM>(&c));
    if (c.enabled == nullptr) {
        std::printf("closed=0\n");
        return 1;
    }
    PostMessageW(c.enabled, WM_COMMAND, IDOK, 0);
    std::printf("closed=1\n");
    return 0;
}

int Feedback(long id) {
    HWND tool = Tool();
    HWND label = tool != nullptr ? GetDlgItem(tool, kChildHotkeyReceiver) : nullptr;
    if (label == nullptr) {
        std::printf("label=0\n");
        return 1;
    }
    DWORD_PTR result = 0;
    const LRESULT sent = SendMessageTimeoutW(label, kFeedbackMessage, static_cast<WPARAM>(id), 0,
                                             SMTO_ABORTIFHUNG, 5000, &result);
    std::printf("sent=%d result=%lu\n", sent != 0, static_cast<unsigned long>(result));
    return sent != 0 ? 0 : 1;
}

int HoldKey(UINT vk, DWORD seconds, UINT modifiers) {
    if (!RegisterHotKey(nullptr, 1, modifiers, vk)) {
        std::printf("registered=0\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("registered=1\n");
    std::fflush(stdout);
    int presses = 0;
    const DWORD end = GetTickCount() + seconds * 1000;
    for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            presses += msg.message == WM_HOTKEY;
        }
    }
    std::printf("presses=%d\n", presses);
    std::fflush(stdout);
    return 0;
}

int Hang(HWND target) {
    if (!PostMessageW(target, kTargetHang, 0, 0)) {
        std::printf("posted=0\n");
        return 1;
    }
    // Hung once a message sent to it is no longer answered.
    for (int tries = 0; tries < 50; ++tries) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_NORMAL, 200, &result) == 0) {
            HANDLE wake = OpenEventW(EVENT_MODIFY_STATE, FALSE, kTargetWakeEvent);
            const bool waiting = wake != nullptr;
            if (wake != nullptr) {
                CloseHandle(wake);
            }
            std::printf("hung=%d\n", waiting ? 1 : 0);
            return waiting ? 0 : 1;
        }
    }
    std::printf("hung=0\n");
    return 1;
}

int Wake() {
    HANDLE wake = OpenEventW(EVENT_MODIFY_STATE, FALSE, kTargetWakeEvent);
    const bool woke = wake != nullptr && SetEvent(wake);
    if (wake != nullptr) {
        CloseHandle(wake);
    }
    std::printf("woke=%d\n", woke ? 1 : 0);
    return woke ? 0 : 1;
}

} // namespace

int TakeCapture() {
    HWND tool = Tool();
    if (tool == nullptr) {
        std::printf("tool=0\n");
        return 1;
    }
    const DWORD toolThread = GetWindowThreadProcessId(tool, nullptr);
    const DWORD own = GetCurrentThreadId();
    HWND taker = CreateWindowExW(0, L"STATIC", L"taker", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    // One input state with the tool's thread: a capture set here is taken from it.
    const bool attached = AttachThreadInput(own, toolThread, TRUE) != 0;
    SetCapture(taker);
    const bool taken = GetCapture() == taker;
    ReleaseCapture();
    AttachThreadInput(own, toolThread, FALSE);
    DestroyWindow(taker);
    std::printf("attached=%d taken=%d\n", attached, taken);
    return attached && taken ? 0 : 1;
}

// The system's questions at the end of a session: WM_QUERYENDSESSION, then,
// unless `askOnly`, WM_ENDSESSION(TRUE), both with `reason` (ENDSESSION_LOGOFF,
// or ENDSESSION_CLOSEAPP as the Restart Manager sends them).
int EndSession(bool askOnly, LPARAM reason) {
    HWND tool = Tool();
    if (tool == nullptr) {
        std::printf("tool=0\n");
        return 1;
    }
    DWORD_PTR answer = 0;
    const bool asked = SendMessageTimeoutW(tool, WM_QUERYENDSESSION, 0, reason, SMTO_ABORTIFHUNG,
                                           5000, &answer) != 0;
    DWORD_PTR ignored = 0;
    const bool told = askOnly || SendMessageTimeoutW(tool, WM_ENDSESSION, TRUE, reason,
                                                     SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
    std::printf("query_answered=%d query_answer=%lu ended=%d\n", asked,
                static_cast<unsigned long>(answer), askOnly ? 0 : static_cast<int>(told));
    return asked && told ? 0 : 1;
}

int ProgramShows(HWND target, bool show) {
    // Sent, not posted: when it returns the program has done it.
    DWORD_PTR ignored = 0;
    const bool done = SendMessageTimeoutW(target, show ? kTargetShowItself : kTargetHideItself, 0,
                                          0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
    std::printf("done=%d\n", done);
    return done ? 0 : 1;
}

// Sent messages, the tool's SWP_ASYNCWINDOWPOS requests among them, are taken in order.
int Ping(HWND target) {
    DWORD_PTR ignored = 0;
    const bool answered =
        SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
    std::printf("answered=%d\n", answered);
    return answered ? 0 : 1;
}

int PostBareDpiChange() {
    const bool posted = PostMessageW(Tool(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144), 0);
    std::printf("posted=%d\n", posted);
    return posted ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"boxes") == 0) {
        return Boxes();
    }
    if (argc == 2 && std::wcscmp(argv[1], L"close-box") == 0) {
        return CloseBox();
    }
    if (argc == 3 && std::wcscmp(argv[1], L"feedback") == 0) {
        return Feedback(std::wcstol(argv[2], nullptr, 10));
    }
    if ((argc == 4 || argc == 5) && std::wcscmp(argv[1], L"hold-key") == 0) {
        return HoldKey(static_cast<UINT>(std::wcstoul(argv[2], nullptr, 0)),
                       static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)),
                       argc == 5 ? static_cast<UINT>(std::wcstoul(argv[4], nullptr, 0)) : 0);
    }
    if (argc == 5 && std::wcscmp(argv[1], L"move") == 0) {
        const bool moved = SetWindowPos(
            reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(argv[2], nullptr, 10))),
            nullptr, std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10), 0, 0,
            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        std::printf("moved=%d\n", moved);
        return moved ? 0 : 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"hang") == 0) {
        return Hang(
            reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(argv[2], nullptr, 10))));
    }
    if (argc == 3 && (std::wcscmp(argv[1], L"program-shows") == 0 ||
                      std::wcscmp(argv[1], L"program-hides") == 0)) {
        return ProgramShows(
            reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(argv[2], nullptr, 10))),
            std::wcscmp(argv[1], L"program-shows") == 0);
    }
    if (argc == 3 && std::wcscmp(argv[1], L"ping") == 0) {
        return Ping(
            reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(argv[2], nullptr, 10))));
    }
    if (argc == 2 && std::wcscmp(argv[1], L"wake") == 0) {
        return Wake();
    }
    if (argc == 2 && std::wcscmp(argv[1], L"take-capture") == 0) {
        return TakeCapture();
    }
    if (argc == 2 && std::wcscmp(argv[1], L"end-session") == 0) {
        return EndSession(false, ENDSESSION_LOGOFF);
    }
    if (argc == 2 && std::wcscmp(argv[1], L"query-end-session") == 0) {
        return EndSession(true, ENDSESSION_LOGOFF);
    }
    if (argc == 2 && std::wcscmp(argv[1], L"close-app") == 0) {
        return EndSession(false, ENDSESSION_CLOSEAPP);
    }
    if (argc == 2 && std::wcscmp(argv[1], L"dpi-changed-bare") == 0) {
        return PostBareDpiChange();
    }
    std::fprintf(stderr, "usage: wh_poke boxes | close-box | feedback <id> | hold-key <vk> "
                         "<seconds> [<modifiers>] | move <hwnd> <x> <y> | hang <hwnd> | wake | "
                         "take-capture | end-session | "
                         "query-end-session | close-app | "
                         "program-shows <hwnd> | program-hides <hwnd> | ping <hwnd> | "
                         "dpi-changed-bare\n");
    return 2;
}
