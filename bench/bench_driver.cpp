// The benchmark's hands inside Wine: one long-lived process that reads commands
// on stdin, one per line, and answers each with one line on stdout.
//   start <class> <command line>  start a program, time it until its window of
//                                 that class is visible with a caption
//   close                         WM_CLOSE to that window, wait for the exit
//   cycles <n>                    n hide and show cycles: WM_HOTKEY 33001, 33002
//   source                        the screen point where a drag starts
//   target                        the title of the window the program picked
//   moves                         the moves the floor's last drag saw
//   windows                       how many top-level windows EnumWindows sees
//   quit
// Times come from QueryPerformanceCounter, in microseconds.
#include "tests/e2e/line_output.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Waits for the window to appear, for the exit, and for each sent message. The control ids name
// the tool's picture box and edit box.
constexpr DWORD kStartDeadlineMs = 60000;
constexpr DWORD kExitDeadlineMs = 30000;
constexpr UINT kSendTimeoutMs = 10000;
constexpr int kPictureId = 100;
constexpr int kEditId = 120;
// The tool's picture box lies at (207, 3) in its client area, 32 x 32.
constexpr POINT kSourceInClient = {207 + 16, 3 + 16};

// The one program running at a time: set by Start, cleared by Close or by a failed start.
HANDLE g_process = nullptr;
HWND g_window = nullptr;
// Set once in wmain before any time is taken; Micros divides by it.
LARGE_INTEGER g_frequency;

long long Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// Ticks to microseconds, multiplied before dividing to keep precision. For example, 25000 ticks at
// 10000000 per second give 2500.
long long Micros(long long from, long long to) {
    return (to - from) * 1000000 / g_frequency.QuadPart;
}

// s.size() + 1 wide characters always suffice, since each UTF-8 byte yields at most one UTF-16
// unit. The count includes the terminator, hence n - 1; a failed conversion gives an empty string.
std::wstring Wide(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, &w[0], static_cast<int>(w.size()));
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

// A text longer than the 1024-byte buffer fails to convert and comes back empty.
std::string Utf8(const wchar_t* w) {
    char buffer[1024];
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, buffer, sizeof buffer, nullptr, nullptr);
    return n > 0 ? std::string(buffer, n - 1) : std::string();
}

// The static buffer keeps bytes past the first newline for the next call. A trailing CR is
// stripped so CRLF input works. Returns false at end of input or on a read error; a last line
// without a newline is then not returned.
bool ReadLine(std::string* line) {
    static std::string pending;
    for (;;) {
        const size_t end = pending.find('\n');
        if (end != std::string::npos) {
            *line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line->empty() && line->back() == '\r') {
                line->pop_back();
            }
            return true;
        }
        char chunk[512];
        DWORD got = 0;
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof chunk, &got, nullptr) ||
            got == 0) {
            return false;
        }
        pending.append(chunk, got);
    }
}

// The program's visible top-level window of that class with a caption, if any.
HWND ShownWindow(const wchar_t* cls, DWORD pid) {
    // A null parent walks the top-level windows of that class; the process id check skips other
    // programs' windows of the same class.
    for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, cls, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w) && GetWindowTextLengthW(w) > 0) {
            return w;
        }
    }
    return nullptr;
}

// The argument splits at its first space into class and command line. CreateProcessW may write
// into its command line, hence the non-const copy. t0 is taken before creation, so the figure
// includes starting the process.
void Start(const std::string& args) {
    const size_t space = args.find(' ');
    if (g_process != nullptr || space == std::string::npos) {
        Out("error start: a program runs already, or no command line");
        return;
    }
    const std::wstring cls = Wide(args.substr(0, space));
    std::wstring command = Wide(args.substr(space + 1));
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const long long t0 = Now();
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        Out("error start: CreateProcess " + std::to_string(GetLastError()));
        return;
    }
    // Only the process handle is kept, to wait on and end it.
    CloseHandle(pi.hThread);
    g_process = pi.hProcess;
    // Polled every millisecond or so: the figure is good to about that.
    for (;;) {
        HWND w = ShownWindow(cls.c_str(), pi.dwProcessId);
        const long long t = Now();
        if (w != nullptr) {
            g_window = w;
            char line[160];
            std::snprintf(line, sizeof line, "started us=%lld pid=%lu hwnd=%lu", Micros(t0, t),
                          pi.dwProcessId,
                          static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(w)));
            Out(line);
            return;
        }
        // Gives up after the deadline, or at once if the process has already exited. It ends the
        // process and clears the handle so a later start is accepted.
        if (Micros(t0, t) > kStartDeadlineMs * 1000LL ||
            WaitForSingleObject(g_process, 0) == WAIT_OBJECT_0) {
            Out("error start: no visible window with a caption");
            TerminateProcess(g_process, 1);
            CloseHandle(g_process);
            g_process = nullptr;
            return;
        }
        Sleep(1);
    }
}

// WM_CLOSE is posted, not sent, so the driver waits on the process rather than on the window. The
// time runs until the process exits. If the process still runs at the deadline, the code read is
// still-active and the process is terminated.
void Close() {
    if (g_process == nullptr) {
        Out("error close: nothing runs");
        return;
    }
    const long long t0 = Now();
    PostMessageW(g_window, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(g_process, kExitDeadlineMs) == WAIT_OBJECT_0;
    const long long t = Now();
    DWORD code = 0;
    GetExitCodeProcess(g_process, &code);
    if (!ended) {
        TerminateProcess(g_process, 1);
        WaitForSingleObject(g_process, kExitDeadlineMs);
    }
    CloseHandle(g_process);
    g_process = nullptr;
    g_window = nullptr;
    char line[96];
    std::snprintf(line, sizeof line, "%s us=%lld code=%lu",
                  ended ? "closed" : "error close:", Micros(t0, t), code);
    Out(line);
}

// The timeout keeps a hung program from hanging the driver; false on timeout or failure.
bool Send(UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
    return SendMessageTimeoutW(g_window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs,
                               result) != 0;
}

// Each sent message waits for its handler, so the total covers every hide and show. The lParam
// carries no modifiers and the key in its high word.
void Cycles(long n) {
    const long long t0 = Now();
    for (long k = 0; k < n; ++k) {
        DWORD_PTR result = 0;
        if (!Send(WM_HOTKEY, 33001, MAKELPARAM(0, VK_F1), &result) ||
            !Send(WM_HOTKEY, 33002, MAKELPARAM(0, VK_F2), &result)) {
            Out("error cycles: no answer at cycle " + std::to_string(k));
            return;
        }
    }
    Out("cycled n=" + std::to_string(n) + " us=" + std::to_string(Micros(t0, Now())));
}

// The centre of the picture box's screen rectangle; for example, left 100 and right 132 give x
// 116. Without that control, the fixed client point is turned into screen coordinates.
void Source() {
    RECT r;
    POINT p = kSourceInClient;
    HWND picture = GetDlgItem(g_window, kPictureId);
    if (picture != nullptr && GetWindowRect(picture, &r)) {
        p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    } else {
        ClientToScreen(g_window, &p);
    }
    Out("source x=" + std::to_string(p.x) + " y=" + std::to_string(p.y));
}

// Without the edit box, the program is asked with WM_APP + 2 for the target's handle, and that
// window's title is read.
void Target() {
    wchar_t title[512] = L"";
    HWND edit = GetDlgItem(g_window, kEditId);
    if (edit != nullptr) {
        GetWindowTextW(edit, title, 512);
    } else {
        DWORD_PTR target = 0;
        Send(WM_APP + 2, 0, 0, &target);
        GetWindowTextW(reinterpret_cast<HWND>(target), title, 512);
    }
    Out("target title=" + Utf8(title));
}

// The program answers WM_APP + 1 with the move count.
void Moves() {
    DWORD_PTR moves = 0;
    const bool answered = Send(WM_APP + 1, 0, 0, &moves);
    Out(answered ? "moves n=" + std::to_string(moves) : std::string("error moves: no answer"));
}

// Counts each window and returns TRUE to keep the enumeration going.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

void Windows() {
    long count = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    Out("windows n=" + std::to_string(count));
}

} // namespace

// The frequency is read before any timing. "ready" tells the reader that commands are now read.
// source, target and moves need a started window and otherwise get the error line. The loop ends
// on quit or at end of input.
int wmain() {
    QueryPerformanceFrequency(&g_frequency);
    Out("ready");
    std::string line;
    while (ReadLine(&line)) {
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "start") {
            Start(rest);
        } else if (command == "close") {
            Close();
        } else if (command == "cycles") {
            Cycles(std::strtol(rest.c_str(), nullptr, 10));
        } else if (command == "source" && g_window != nullptr) {
            Source();
        } else if (command == "target" && g_window != nullptr) {
            Target();
        } else if (command == "moves" && g_window != nullptr) {
            Moves();
        } else if (command == "windows") {
            Windows();
        } else if (command == "quit") {
            Out("bye");
            return 0;
        } else {
            Out("error unknown or untimely command: " + command);
        }
    }
    return 0;
}
