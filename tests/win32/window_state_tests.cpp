// What the tool reads of a window before it acts on it and while it keeps it
// hidden: whether the window is gone, hidden or shown, and who it belongs to.
#include "tests/win32/win32_test_support.h"

#include "target/process_run_win32.h"
#include "target/target_system.h"
#include "target/target_win32.h"
#include "target/window_identity.h"

#include <cstdint>
#include <string>

namespace {

// Turns a state into a word for the failure messages; the "?" after the switch covers any value
// outside the three states, so every path returns a string.
const char* NameOf(WindowState state) {
    switch (state) {
    case WindowState::Gone:
        return "gone";
    case WindowState::Hidden:
        return "hidden";
    case WindowState::Shown:
        return "shown";
    }
    return "?";
}

// TearDown calls SysReleaseHeldProcess after each test, so that nothing the identity reads keep
// hold of carries over into the next test.
class WindowStateTest : public ::testing::Test {
  protected:
    void TearDown() override { SysReleaseHeldProcess(); }
    // Makes a visible static window and destroys it at once. The handle it returns names no window
    // any more, which the tests expect to read as Gone and to give no identity.
    HWND Destroyed() {
        HWND w = CreateWindowExW(0, L"STATIC", L"gone", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 60, 40,
                                 nullptr, nullptr, nullptr, nullptr);
        DestroyWindow(w);
        return w;
    }
    TestWindows windows_;
};

TEST_F(WindowStateTest, GoneHiddenOrShownByTheWindowsOwnStyle) {
    HWND hidden = windows_.Make();
    HWND shown = windows_.Make(nullptr, true);
    // The window lives on a thread that keeps pumping, so the read of it is made across threads
    // rather than from its own.
    ThreadWindow other(L"another thread's window", RECT{400, 10, 500, 80});
    const struct {
        const char* what;
        WindowHandle window;
        WindowState want;
    } cases[] = {
        {"no handle", 0, WindowState::Gone},
        {"a destroyed window", WindowHandleOf(Destroyed()), WindowState::Gone},
        {"a hidden window", WindowHandleOf(hidden), WindowState::Hidden},
        {"a shown window", WindowHandleOf(shown), WindowState::Shown},
        // Its own style: a shown child of a hidden parent is shown.
        {"a shown child of a hidden window", WindowHandleOf(windows_.Make(hidden, true)),
         WindowState::Shown},
        {"a hidden child of a shown window", WindowHandleOf(windows_.Make(shown)),
         WindowState::Hidden},
        {"another thread's shown window", WindowHandleOf(other.hwnd()), WindowState::Shown},
    };
    // Each case is checked on its own, and the failure message names both states as words rather
    // than as enum numbers.
    for (const auto& c : cases) {
        const WindowState found = SysWindowState(c.window);
        EXPECT_EQ(found, c.want) << c.what << ": " << NameOf(found) << ", expected "
                                 << NameOf(c.want);
    }
}

// Both live windows are expected to be of class "Static". Both belong to this process, so every
// found window shares this process's id and start stamp. A handle that names no window, whether
// destroyed or 0, is expected to clear every field.
TEST_F(WindowStateTest, AWindowBelongsToItsProcessRunThreadAndClass) {
    ThreadWindow other(L"another thread's window", RECT{400, 10, 500, 80});
    const DWORD otherThread = GetWindowThreadProcessId(other.hwnd(), nullptr);
    const DWORD start = ProcessStartStamp(GetCurrentProcess());
    const struct {
        const char* what;
        WindowHandle window;
        bool found;
        DWORD thread;
    } cases[] = {
        {"this thread's window", WindowHandleOf(windows_.Make()), true, GetCurrentThreadId()},
        {"another thread's window", WindowHandleOf(other.hwnd()), true, otherThread},
        {"a destroyed window", WindowHandleOf(Destroyed()), false, 0},
        {"no handle", 0, false, 0},
    };
    for (const auto& c : cases) {
        // Twice: the second read takes the held process's start instead of asking again.
        for (int read = 1; read <= 2; ++read) {
            WindowIdentity id;
            id.process = 1; // a read that finds nothing must clear what was there
            const bool found = SysReadIdentity(c.window, &id);
            // className is read as a wide string, so it must end in a terminator even when nothing
            // is found; the expectation for a failed read is the empty string.
            const std::wstring cls(reinterpret_cast<const wchar_t*>(id.className));
            EXPECT_EQ(found, c.found) << c.what << ", read " << read;
            EXPECT_EQ(id.process, c.found ? GetCurrentProcessId() : 0)
                << c.what << ", read " << read << ": process " << id.process;
            EXPECT_EQ(id.processStart, c.found ? start : 0)
                << c.what << ", read " << read << ": start " << id.processStart;
            EXPECT_EQ(id.thread, c.thread)
                << c.what << ", read " << read << ": thread " << id.thread;
            // The narrowing copy into std::string is only for the failure message and keeps each
            // character's low byte, which is enough for an ASCII class name.
            EXPECT_EQ(cls, c.found ? L"Static" : L"") << c.what << ", read " << read << ": class '"
                                                      << std::string(cls.begin(), cls.end()) << "'";
        }
    }
}

} // namespace
