// The Win32 tests' shared fixtures and helpers: waits with a deadline, input, windows on
// threads of their own, and the tool's window set up and taken down around a test.
#include "tests/win32/win32_test_support.h"

#include "target/window_marks.h"

#include "app/globals.h"
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "ui/handles_win32.h"
#include "ui/window_api.h"
#include "ui/window_definition.h"
#include "ui/window_events.h"
#include "ui/window_input_win32.h"
#include "ui/window_layer_win32.h"

#include <cstdint>

// One function-local list shared by the runtime observer and the tests; SetUp and individual tests
// clear it.
std::vector<RecordedEvent>& Recorded() {
    static std::vector<RecordedEvent> events;
    return events;
}

void RecordEvent(const char* what, int32_t recordId, int32_t a, int32_t b) {
    Recorded().push_back({what, recordId, a, b});
}

// Each event becomes "what:recordId:a:b". A null filter keeps every event; otherwise only events
// with that exact what are kept.
std::vector<std::string> RecordedLines(const char* onlyWhat) {
    std::vector<std::string> lines;
    for (const RecordedEvent& e : Recorded()) {
        if (onlyWhat == nullptr || e.what == onlyWhat) {
            lines.push_back(e.what + ":" + std::to_string(e.recordId) + ":" + std::to_string(e.a) +
                            ":" + std::to_string(e.b));
        }
    }
    return lines;
}

// The condition is tested at least once even with a zero deadline. The unsigned tick difference
// stays correct across a GetTickCount wrap.
bool WaitForImpl(bool (*condition)(void*), void* context, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        ProcessPendingEvents();
        if (condition(context)) {
            return true;
        }
        if (GetTickCount() - start >= milliseconds) {
            return false;
        }
        // Sleeps at most 20 ms, or less if input or messages arrive, then pumps again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Blocks up to 10 s on the manual-reset event until the thread has created its window, so hwnd_ is
// set before the caller continues.
ThreadWindow::ThreadWindow(const wchar_t* title, RECT place) : title_(title), place_(place) {
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    WaitForSingleObject(ready_, 10000);
}

// WM_QUIT ends the thread's message loop, and the thread then destroys its own window. Win32 only
// lets the creating thread destroy a window.
ThreadWindow::~ThreadWindow() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
    CloseHandle(ready_);
}

// The window belongs to this thread, so its messages are handled here even while the test thread
// is blocked.
DWORD WINAPI ThreadWindow::Run(void* self) {
    auto* t = static_cast<ThreadWindow*>(self);
    const RECT& r = t->place_;
    t->hwnd_ =
        CreateWindowExW(0, L"STATIC", t->title_, WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    SetEvent(t->ready_);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on error; either one ends the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
    }
    DestroyWindow(t->hwnd_);
    return 0;
}

namespace {

// Set before the closer thread starts; a later CloseBoxOnceUp overwrites them.
void (*g_errorBoxSeen)(HWND box) = nullptr;
const wchar_t* g_boxCaption = nullptr;

// Polls 600 times at 50 ms (about 30 s) for a dialog of class "#32770" with the caption. It calls
// the seen callback before posting IDOK, so the box's text can still be read; it returns 1 if no
// box appears.
DWORD WINAPI CloseErrorBox(void*) {
    for (int tries = 0; tries < 600; ++tries) {
        HWND box = FindWindowW(L"#32770", g_boxCaption);
        if (box != nullptr) {
            if (g_errorBoxSeen != nullptr) {
                g_errorBoxSeen(box);
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(50);
    }
    return 1;
}

} // namespace

void CloseErrorBoxOnceUp(void (*seen)(HWND box)) {
    CloseBoxOnceUp(kProgramTitle, seen);
}

void CloseBoxOnceUp(const wchar_t* caption, void (*seen)(HWND box)) {
    g_errorBoxSeen = seen;
    g_boxCaption = caption;
    // The handle is closed at once; the thread keeps running and ends by itself.
    CloseHandle(CreateThread(nullptr, 0, CloseErrorBox, nullptr, 0, nullptr));
}

// At most six events: Shift down, Alt down, key down, key up, Alt up, Shift up. Modifiers are
// released in the reverse of their press order.
void PressKey(WORD key, bool shift, bool alt) {
    INPUT inputs[6] = {};
    int n = 0;
    auto add = [&](WORD vk, bool up) {
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n].ki.wVk = vk;
        inputs[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++n;
    };
    if (shift) {
        add(VK_SHIFT, false);
    }
    if (alt) {
        add(VK_MENU, false);
    }
    add(key, false);
    add(key, true);
    if (alt) {
        add(VK_MENU, true);
    }
    if (shift) {
        add(VK_SHIFT, true);
    }
    SendInput(n, inputs, sizeof(INPUT));
}

HWND MainWindow() {
    return static_cast<HWND>(ControlHandle(kMainWindowId, kWindowRecordId));
}

HWND Control(int childId) {
    return MainWindow() ? GetDlgItem(MainWindow(), childId) : nullptr;
}

int ChildId(HWND hwnd) {
    return hwnd ? GetDlgCtrlID(hwnd) : 0;
}

// Counts are taken before InitRuntime, so TearDown measures leaks against the state before the
// window existed. The focus wait makes keyboard input reach the tool.
void ToolWindowTest::SetUp() {
    Recorded().clear();
    SetRuntimeObserver(RecordEvent);
    blocks_ = LiveBlockCount();
    handles_ = LiveOwnedHandles();
    InitRuntime();
    InitGlobals();
    SetExitCallback(ReleaseGlobals);
    LoadWindow(kMainWindowId);
    ASSERT_NE(MainWindow(), nullptr);
    SetForegroundWindow(MainWindow());
    EXPECT_WITHIN(5000, GetForegroundWindow() == MainWindow() && GetFocus() != nullptr);
}

void ToolWindowTest::TearDown() {
    if (AnyProgramWindow()) {
        SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
    }
    ShutdownRuntime();
    MSG msg;
    // ProcessPendingEvents stops at a queued WM_QUIT without removing it, so a leftover one would
    // stall pumping in later tests.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_EQ(LiveBlockCount(), blocks_) << "blocks left behind";
    EXPECT_EQ(LiveOwnedHandles(), handles_) << "handles left behind";
    SetRuntimeObserver(nullptr);
}

TestWindows::~TestWindows() {
    // Reverse order destroys children before their parents; the mark properties are removed first.
    for (auto w = made_.rbegin(); w != made_.rend(); ++w) {
        RemovePropW(*w, kMarkProcessProperty);
        RemovePropW(*w, kMarkStartProperty);
        RemovePropW(*w, kMarkSeenProperty);
        DestroyWindow(*w);
    }
}

HWND TestWindows::Make(HWND parent, bool visible) {
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | (visible ? WS_VISIBLE : 0);
    HWND w = CreateWindowExW(0, L"STATIC", L"test window", style, 10, 10, 60, 40, parent, nullptr,
                             nullptr, nullptr);
    made_.push_back(w);
    return w;
}

// A missing property reads as 0.
DWORD Prop(HWND hwnd, const wchar_t* name) {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, name)));
}

INPUT MouseAt(int x, int y, DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Maps pixels to the absolute range 0..65535. x = 0 gives 0, and x = width - 1 gives 65535
    // (for width 1920: (1919 * 65535 + 960) / 1919).
    in.mi.dx =
        (x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy =
        (y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

void ProcessPendingEvents() {
    MSG msg;
    // Peeks without removing first, so a WM_QUIT stays queued for the loop that owns it.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) {
            return;
        }
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            return;
        }
        // The tool's pre-translation gets first refusal; only messages it does not take are
        // translated and dispatched.
        if (!PreTranslateProgramMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void MarkHidden(WindowHandle window) {
    // The start mark is written only once the process mark has succeeded.
    if (SysMarkHiddenProcess(window)) {
        SysMarkHiddenStart(window);
    }
}

// Runs idle steps until none remain or time runs out, and reports whether all were done.
bool RunIdleWork(DWORD milliseconds) {
    const DWORD began = GetTickCount();
    while (IdleWorkPending() && GetTickCount() - began < milliseconds) {
        RunIdleStep();
    }
    return !IdleWorkPending();
}

bool PickThroughHandlers(HWND window) {
    RECT r;
    // A window that is gone has no rectangle, so the pick fails at once.
    if (!GetWindowRect(window, &r)) {
        return false;
    }
    const std::string expected = std::to_string(reinterpret_cast<uintptr_t>(window));
    // The pointer is moved as a user moves it; under Wine a move can still be on
    // its way, and a new window can take a moment to be found: tried again until
    // the pick holds the window.
    return WaitFor([&] {
        // Aims at the window's centre; RECT{40, 40, 240, 160} gives (140, 100).
        INPUT move = MouseAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
        SendInput(1, &move, sizeof move);
        ProcessPendingEvents();
        OnPickPress(0, 0, 0);
        OnPickMove(0, 0, 0);
        OnPickRelease(0, 0, 0);
        const char* stored = Element<Text>(TargetHandleText, 1);
        // The pick holds only when element 1 of TargetHandleText equals the window's handle in
        // decimal.
        return stored != nullptr && expected == stored;
    });
}
