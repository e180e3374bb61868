// Shared helpers of the Win32 tests: the window under test, waiting with a
// deadline, real keyboard input, and a record of the runtime's events.
#pragma once
#include <windows.h>

#include "target/target_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct RecordedEvent {
    std::string what;
    int32_t recordId, a, b;
};

std::vector<RecordedEvent>& Recorded();
void RecordEvent(const char* what, int32_t recordId, int32_t a, int32_t b);
// "event:<record>:<kind>" style lines for readable comparisons.
std::vector<std::string> RecordedLines(const char* onlyWhat = nullptr);

// Dispatches messages until the condition holds or the deadline passes.
template <class Condition> bool WaitFor(Condition condition, DWORD milliseconds = 5000);
bool WaitForImpl(bool (*condition)(void*), void* context, DWORD milliseconds);

template <class Condition> bool WaitFor(Condition condition, DWORD milliseconds) {
    return WaitForImpl([](void* c) { return (*static_cast<Condition*>(c))(); }, &condition,
                       milliseconds);
}

#define EXPECT_WITHIN(ms, condition)                                                               \
    do {                                                                                           \
        if (!WaitFor([&] { return static_cast<bool>(condition); }, ms)) {                          \
            ADD_FAILURE_AT(__FILE__, __LINE__)                                                     \
                << "still false after " << (ms) << " ms: " #condition;                             \
        }                                                                                          \
    } while (0)

// Closes the runtime's error box as a user would, from a thread of its own,
// once the box is up; `seen` runs first with the box when given.
void CloseErrorBoxOnceUp(void (*seen)(HWND box) = nullptr);
// The same for the handlers' message box, whose caption is `caption`.
void CloseBoxOnceUp(const wchar_t* caption, void (*seen)(HWND box));

// Real key presses through the system's input path.
void PressKey(WORD key, bool shift = false, bool alt = false);

// A pointer event at a point in SendInput's absolute units, over the primary screen.
INPUT MouseAt(int x, int y, DWORD flags);

// Windows of this thread for one test, destroyed after it, the last made first,
// each without the mark a test may have left on it.
class TestWindows {
  public:
    TestWindows() = default;
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;
    ~TestWindows();
    // A hidden popup, or a child of `parent`; shown when `visible`.
    HWND Make(HWND parent = nullptr, bool visible = false);

  private:
    std::vector<HWND> made_;
};

// Takes the waiting messages and dispatches each as the message loop does,
// until the queue is empty or the next is the quit request.
void ProcessPendingEvents();
// A window property's value as a number, 0 when the window has none.
DWORD Prop(HWND hwnd, const wchar_t* name);
// The hidden mark F1 sets around its hide, both halves at once; none is left
// when the system refuses the first.
void MarkHidden(WindowHandle window);
// Runs the idle work's steps here, as the message loop would when nothing
// waits, for up to `milliseconds`; true once none is left.
bool RunIdleWork(DWORD milliseconds);
// A pick made through the tool's handlers, with the pointer over the window's
// centre, so that the tool knows whose window it picked. True when it did.
bool PickThroughHandlers(HWND window);
HWND MainWindow();
HWND Control(int childId);
int ChildId(HWND hwnd);

// A window of this process on a thread of its own that keeps pumping while the
// test's thread waits, as another program's window would: the tool's requests
// to it go to that thread.
class ThreadWindow {
  public:
    ThreadWindow(const wchar_t* title, RECT place);
    ~ThreadWindow();
    ThreadWindow(const ThreadWindow&) = delete;
    ThreadWindow& operator=(const ThreadWindow&) = delete;
    HWND hwnd() const { return hwnd_; }

  private:
    static DWORD WINAPI Run(void* self);
    const wchar_t* title_;
    RECT place_;
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HWND hwnd_ = nullptr;
};

// Opens the tool's window as the program does, and closes it after the test,
// checking that every block and owned handle came back.
class ToolWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    int32_t blocks_ = 0;
    long handles_ = 0;
};
