// The start's walk for the marks of ended runs, in steps once the window is up:
// it finds every marked window, never undoes a mark the running tool sets
// between its steps, and a close in the middle of it ends it.
#include "tests/win32/win32_test_support.h"

#include "app/globals.h"
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "target/start_restore.h"
#include "target/start_restore_win32.h"
#include "target/target_system.h"
#include "target/target_win32.h"
#include "target/window_marks.h"
#include "ui/handles_win32.h"
#include "ui/window_layer_win32.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWalkDeadlineMs = 30000;
constexpr int kCrowd = 2000;

bool HasVisibleStyle(HWND hwnd) {
    return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The mark this process sets, with another start time: a run with this
// process's id that has ended.
void MarkAsEndedRun(HWND hwnd) {
    MarkHidden(WindowHandleOf(hwnd));
    const DWORD start = Prop(hwnd, kMarkStartProperty);
    SetPropW(hwnd, kMarkStartProperty, reinterpret_cast<HANDLE>(uintptr_t{start + 1}));
}

bool MarkedByThisRun(HWND hwnd) {
    return Prop(hwnd, kMarkProcessProperty) == GetCurrentProcessId() &&
           Prop(hwnd, kMarkStartProperty) != 0;
}

TEST(StartWalkTest, EveryMarkedWindowAmongManyAndAtAnyDepthIsShownAndUnmarked) {
    TestWindows windows;
    std::vector<HWND> crowd;
    auto addCrowd = [&](int count) {
        for (int k = 0; k < count; ++k) {
            crowd.push_back(windows.Make());
        }
    };
    // Made first, so lowest in the order the walk takes.
    HWND bottom = windows.Make();
    addCrowd(kCrowd / 2);
    HWND middle = windows.Make();
    addCrowd(kCrowd / 2);
    HWND shownParent = windows.Make(nullptr, true);
    HWND child = windows.Make(shownParent);
    HWND deep = windows.Make(nullptr);
    for (int depth = 1; depth < 4; ++depth) {
        deep = windows.Make(deep, true);
    }
    HWND deepest = windows.Make(deep);
    HWND markedParent = windows.Make();
    HWND childOfMarked = windows.Make(markedParent);
    HWND top = windows.Make();
    const struct {
        const char* name;
        HWND window;
    } cases[] = {
        {"the lowest top-level window", bottom},
        {"a top-level window amid the crowd", middle},
        {"the highest top-level window", top},
        {"a child of an unmarked visible window", child},
        {"a child at depth 4 under unmarked windows", deepest},
        {"a hidden top-level window", markedParent},
        {"a child of that marked window", childOfMarked},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.window, nullptr) << c.name;
        MarkAsEndedRun(c.window);
    }
    SysShowWindowsOfEndedRuns();
    // Its steps, as the message loop runs them once the window is up.
    EXPECT_TRUE(RunIdleWork(kWalkDeadlineMs)) << "the walk has not ended";
    // The shows are requests to this thread: they are taken while waiting.
    WaitFor(
        [&] {
            for (const auto& c : cases) {
                if (!HasVisibleStyle(c.window) || GetPropW(c.window, kMarkProcessProperty)) {
                    return false;
                }
            }
            return true;
        },
        kWalkDeadlineMs);
    for (const auto& c : cases) {
        const bool shown = HasVisibleStyle(c.window);
        const DWORD mark = Prop(c.window, kMarkProcessProperty);
        EXPECT_TRUE(shown) << c.name << ": shown " << shown;
        EXPECT_EQ(mark, 0u) << c.name << ": mark names process " << mark;
    }
    int shownCrowd = 0;
    for (HWND w : crowd) {
        shownCrowd += HasVisibleStyle(w) ? 1 : 0;
    }
    EXPECT_EQ(shownCrowd, 0) << "of " << crowd.size() << " unmarked windows, shown " << shownCrowd;
}

// What the walk is doing, told through the runtime's observer: at the first
// window it restores, what the test wants done between two of its steps.
struct WalkRendezvous {
    HWND restored = nullptr;
    HWND hideAtRestore = nullptr;  // F1 on this window, as the user might press it then
    HWND closeAtRestore = nullptr; // a window to close when the walk is there
};
WalkRendezvous* g_rendezvous = nullptr;

void AtTheWalksFirstRestore(const char* what, int32_t, int32_t a, int32_t) {
    if (std::strcmp(what, "restore") != 0 || g_rendezvous == nullptr ||
        g_rendezvous->restored != nullptr) {
        return;
    }
    g_rendezvous->restored = reinterpret_cast<HWND>(static_cast<uintptr_t>(a));
    if (HWND hwnd = g_rendezvous->hideAtRestore) {
        // As F1 does: the mark, and the hide as a request to the window's thread.
        MarkHidden(WindowHandleOf(hwnd));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_ASYNCWINDOWPOS);
    }
    if (g_rendezvous->closeAtRestore != nullptr) {
        PostMessageW(g_rendezvous->closeAtRestore, WM_CLOSE, 0, 0);
    }
}

// A loop that the walk never ends fails the test instead of hanging it.
void CALLBACK QuitWatchdog(HWND, UINT, UINT_PTR, DWORD) {
    PostQuitMessage(9);
}

class HeldWalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_rendezvous = &rendezvous_;
        SetRuntimeObserver(AtTheWalksFirstRestore);
    }
    void TearDown() override {
        EXPECT_TRUE(RunIdleWork(kWalkDeadlineMs));
        SetRuntimeObserver(nullptr);
        g_rendezvous = nullptr;
    }
    WalkRendezvous rendezvous_;
};

// F1 on a window marked by an ended run, pressed while the walk is under way
// and has not reached it: the mark F1 sets stays, and the window stays hidden.
TEST_F(HeldWalkTest, AMarkSetDuringTheWalkStaysAndItsWindowStaysHidden) {
    ThreadWindow target(L"hidden by a killed run", {400, 300, 560, 400});
    HWND hwnd = target.hwnd();
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    MarkAsEndedRun(hwnd);
    // Above it in the order the walk takes, so reached first.
    TestWindows windows;
    HWND first = windows.Make();
    MarkAsEndedRun(first);
    rendezvous_.hideAtRestore = hwnd;
    SysShowWindowsOfEndedRuns();
    ASSERT_TRUE(RunIdleWork(kWalkDeadlineMs));
    ASSERT_EQ(rendezvous_.restored, first) << "the walk restored another window first";
    // A message sent now is taken after every request sent before it.
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer), 0);
    const DWORD process = Prop(hwnd, kMarkProcessProperty);
    const bool visible = HasVisibleStyle(hwnd);
    EXPECT_TRUE(MarkedByThisRun(hwnd))
        << "mark names process " << process << ", start " << Prop(hwnd, kMarkStartProperty);
    EXPECT_FALSE(visible) << "visible " << visible;
    SysUnmarkHidden(WindowHandleOf(hwnd));
}

// The tool closed while the walk is in the middle of its windows: the loop and
// the shutdown return, the walk has ended, the window it was at is shown and
// unmarked, and the one it had not reached keeps its mark for the next start.
TEST_F(HeldWalkTest, ClosingTheToolDuringTheWalkEndsIt) {
    TestWindows windows;
    HWND notReached = windows.Make();
    HWND reached = windows.Make(); // higher, so walked first
    MarkAsEndedRun(notReached);
    MarkAsEndedRun(reached);
    const int32_t blocks = LiveBlockCount();
    const long handles = LiveOwnedHandles();
    InitRuntime();
    InitGlobals();
    SetExitCallback(ReleaseGlobals);
    LoadWindow(kMainWindowId);
    // The walk begins once the loop is idle; at its first restore it has the
    // tool's window closed, as a user's Esc would.
    rendezvous_.closeAtRestore = MainWindow();
    const UINT_PTR watchdog = SetTimer(nullptr, 0, kWalkDeadlineMs, QuitWatchdog);
    RunMessageLoop();
    KillTimer(nullptr, watchdog);
    const bool endedBeforeShutdown = RunIdleWork(0);
    const bool windowGone = !AnyProgramWindow();
    ShutdownRuntime();
    const bool endedAfterShutdown = RunIdleWork(0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_TRUE(windowGone) << "the tool's window was not closed";
    EXPECT_FALSE(endedBeforeShutdown) << "the walk had ended before the shutdown";
    EXPECT_TRUE(endedAfterShutdown) << "the walk still runs after the shutdown";
    const HWND first = rendezvous_.restored;
    EXPECT_EQ(first, reached) << "the walk was at " << first;
    WaitFor([&] { return HasVisibleStyle(reached); });
    const struct {
        const char* name;
        HWND window;
        bool restored;
    } cases[] = {{"the window the walk was at", reached, true},
                 {"a window it had not reached", notReached, false}};
    for (const auto& c : cases) {
        const bool shown = HasVisibleStyle(c.window);
        const bool marked = GetPropW(c.window, kMarkProcessProperty) != nullptr;
        EXPECT_EQ(shown, c.restored) << c.name << ": shown " << shown;
        EXPECT_EQ(marked, !c.restored) << c.name << ": marked " << marked;
    }
    EXPECT_EQ(LiveBlockCount(), blocks) << "blocks left behind";
    EXPECT_EQ(LiveOwnedHandles(), handles) << "handles left behind";
}

} // namespace
