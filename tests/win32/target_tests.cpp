// The target window on Win32: no window the tool hid stays hidden after a fatal
// end or a crash, a pick ends when its capture is taken away, and a child keeps
// its place in a mirrored parent.
#include "tests/win32/win32_test_support.h"

#include "app/dim_array.h"
#include "app/globals.h"
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "target/hidden_windows.h"
#include "target/target_win32.h"
#include "target/window_marks.h"
#include "ui/window_api.h"
#include "ui/window_definition.h"
#include "ui/window_events.h"
#include "ui/window_layer_win32.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// In the death test's child: the tool's window, the target (the parent's
// window, named in the environment) picked and hidden.
void OpenToolAndHideTheTarget() {
    wchar_t text[32] = {};
    GetEnvironmentVariableW(L"WH_TEST_TARGET", text, 32);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%ls", text);
    InitRuntime();
    InitGlobals();
    SetExitCallback(ReleaseGlobals);
    LoadWindow(kMainWindowId);
    std::fprintf(stderr, "child: target %s\n", handle);
    HWND target = reinterpret_cast<HWND>(std::strtoul(handle, nullptr, 10));
    if (!PickThroughHandlers(target)) {
        std::exit(7);
    }
    HideTarget();
    std::fprintf(stderr, "child: hidden\n");
    // The hide goes to the parent's thread as a request: wait until it is done.
    if (!WaitFor([&] { return !IsWindowVisible(target); })) {
        std::exit(7); // the hide itself failed: nothing below would mean anything
    }
}

void HideThenFatalError() {
    OpenToolAndHideTheTarget();
    CloseErrorBoxOnceUp();
    Element<Text>(TargetHandleText, 3);
    std::exit(3);
}

void HideThenCrash() {
    OpenToolAndHideTheTarget();
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    std::exit(3);
}

// On Windows the crash ends with its exception code; under Wine in the 32-bit
// emulator the dying process can report 0. Only the markers above are wrong.
bool EndedByTheCrash(int status) {
    return status != 3 && status != 7;
}

TEST(TargetRestoreDeathTest, NoWindowStaysHiddenAfterAFatalEndOrACrash) {
    const struct {
        const char* name;
        void (*run)();
        bool fatal; // exit code -1, else the crash's own status
    } cases[] = {{"fatal runtime error", HideThenFatalError, true},
                 {"crash", HideThenCrash, false}};
    // gtest runs this body again in each child up to its own EXPECT_EXIT: the
    // target must stay the parent's window, named by the parent's environment.
    const bool parent = GTEST_FLAG_GET(internal_run_death_test).empty();
    for (const auto& c : cases) {
        std::unique_ptr<ThreadWindow> target;
        if (parent) {
            target = std::make_unique<ThreadWindow>(L"target", RECT{40, 40, 240, 160});
            ASSERT_NE(target->hwnd(), nullptr);
            wchar_t text[32];
            std::swprintf(text, 32, L"%lu",
                          static_cast<unsigned long>(reinterpret_cast<uintptr_t>(target->hwnd())));
            SetEnvironmentVariableW(L"WH_TEST_TARGET", text);
        }
        if (c.fatal) {
            EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(-1), "child: hidden") << c.name;
        } else {
            EXPECT_EXIT(c.run(), EndedByTheCrash, "child: hidden") << c.name;
        }
        if (!parent) {
            continue;
        }
        HWND hwnd = target->hwnd();
        EXPECT_WITHIN(5000, IsWindowVisible(hwnd));
        EXPECT_TRUE(IsWindowVisible(hwnd)) << c.name << ": the target is visible again";
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.left, 40) << c.name;
        EXPECT_EQ(r.right - r.left, 200) << c.name;
    }
}

using PickTest = ToolWindowTest;

TEST_F(PickTest, TakingTheCaptureAwayEndsThePick) {
    HWND box = Control(kChildCrossHairBox);
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(PickActive, 1);
    // Taken from the message loop once the press's handler has returned.
    EXPECT_WITHIN(3000, GetCapture() == box);
    // Another window takes the capture, as a menu or a message box would.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 nullptr, nullptr, nullptr, nullptr);
    SetCapture(other);
    ProcessPendingEvents();
    EXPECT_EQ(PickActive, 0) << "the pick ended with the capture";
    // At rest again: moving over the box changes nothing.
    StoreText(&Element<Text>(TargetHandleText, 1), MakeText("12345", 5));
    ReleaseCapture();
    SendMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_STREQ(Element<Text>(TargetHandleText, 1), "12345");
    DestroyWindow(other);
}

// The window layer's ways of ending a drag: the tool leaving the foreground,
// and Esc through the message loop, which ends the drag and not the tool.
TEST_F(PickTest, LeavingTheForegroundOrEscEndsThePick) {
    HWND box = Control(kChildCrossHairBox);
    const struct {
        const char* how;
        void (*end)(HWND main, HWND box);
    } ends[] = {
        {"WM_ACTIVATEAPP", [](HWND main, HWND) { SendMessageW(main, WM_ACTIVATEAPP, FALSE, 0); }},
        {"Esc",
         [](HWND, HWND box) {
             PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
             ProcessPendingEvents();
         }},
    };
    for (const auto& e : ends) {
        StoreText(&Element<Text>(TargetHandleText, 1), MakeText("12345", 5));
        SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_TRUE(WaitFor([&] { return GetCapture() == box; }, 3000)) << e.how;
        e.end(MainWindow(), box);
        EXPECT_EQ(PickActive, 0) << e.how;
        EXPECT_EQ(GetCapture(), nullptr) << e.how;
        EXPECT_TRUE(IsWindow(MainWindow())) << e.how << ": the tool is still there";
        EXPECT_STREQ(Element<Text>(TargetHandleText, 1), "12345") << e.how;
        SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
}

} // namespace

namespace {

std::vector<std::string> FailedCallTraces() {
    std::vector<std::string> traces;
    for (const std::string& line : RecordedLines()) {
        if (line.rfind("failed ", 0) == 0) {
            traces.push_back(line);
        }
    }
    return traces;
}

// The mark and the hide are what keep a window from being lost: when either
// call fails, the observer hears of it with the system's error code. (The
// handlers never ask for a window that is gone; a window can go between their
// check and the call.)
TEST_F(PickTest, AFailedMarkOrHideLeavesATrace) {
    ThreadWindow live(L"live", RECT{40, 40, 240, 160});
    HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    DestroyWindow(gone);
    const std::string invalid = std::to_string(ERROR_INVALID_WINDOW_HANDLE);
    const struct {
        const char* name;
        HWND target;
        std::vector<std::string> traces;
    } cases[] = {
        {"a live window", live.hwnd(), {}},
        {"a window that is gone",
         gone,
         {"failed SetPropW:0:" + invalid + ":0", "failed SetWindowPos:0:" + invalid + ":0"}},
    };
    for (const auto& c : cases) {
        const WindowHandle window = WindowHandleOf(c.target);
        Recorded().clear();
        MarkHidden(window);
        SysSetWindowPos(window, 0, 40, 40, 200, 120, kSwpHideWindow | kSwpAsyncWindowPos);
        EXPECT_EQ(FailedCallTraces(), c.traces) << c.name;
        SysSetWindowPos(window, 0, 40, 40, 200, 120, kSwpShowWindow | kSwpAsyncWindowPos);
        SysUnmarkHidden(window);
    }
}

std::wstring g_boxSaid; // the texts of a message box's children

BOOL CALLBACK AddChildText(HWND child, LPARAM) {
    wchar_t text[128] = {};
    GetWindowTextW(child, text, 128);
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Static") == 0) {
        g_boxSaid += text;
    }
    return TRUE;
}

void ReadBoxText(HWND box) {
    EnumChildWindows(box, AddChildText, 0);
}

// F1 and F2 act on the window that was picked, and leave alone a window that
// has its handle since or is gone: no mark, no request, nothing remembered;
// F1 says why in its box.
TEST_F(PickTest, OnlyThePickedWindowIsActedOn) {
    ThreadWindow picked(L"picked", RECT{40, 40, 240, 160});
    ASSERT_TRUE(PickThroughHandlers(picked.hwnd()));
    HideTarget();
    EXPECT_WITHIN(5000, !IsWindowVisible(picked.hwnd()));
    EXPECT_NE(GetPropW(picked.hwnd(), kMarkProcessProperty), nullptr);
    ShowTarget();
    EXPECT_WITHIN(5000, IsWindowVisible(picked.hwnd()));
    EXPECT_EQ(GetPropW(picked.hwnd(), kMarkProcessProperty), nullptr);

    auto gone = std::make_unique<ThreadWindow>(L"gone", RECT{40, 200, 240, 320});
    ASSERT_TRUE(PickThroughHandlers(gone->hwnd()));
    const WindowHandle goneHandle = WindowHandleOf(gone->hwnd());
    gone.reset(); // its program closes it
    Recorded().clear();
    g_boxSaid.clear();
    CloseBoxOnceUp(L"信息：", ReadBoxText);
    HideTarget();
    EXPECT_EQ(g_boxSaid, L"选中的窗口已经关闭，请重新选取窗口。");
    EXPECT_EQ(FailedCallTraces(), std::vector<std::string>()) << "nothing was asked of it";
    EXPECT_FALSE(IsRememberedHidden(goneHandle));
    ShowTarget();
}

TEST_F(PickTest, TheThirdButtonHidesAndShowsTheTool) {
    HWND main = MainWindow();
    SendMessageW(Control(kChildHideToolButton), BM_CLICK, 0, 0);
    EXPECT_WITHIN(3000, !IsWindowVisible(main));
    EXPECT_FALSE(IsWindowVisible(main)) << "a click on 超按钮3 hides the tool";
    ToggleToolWindow();
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
}

// The place SysScreenToParent gives SetWindowPos puts a child back where it
// was, in plain and mirrored (right-to-left) parents at any depth.
TEST(ChildPlaceTest, AChildGoesBackWhereItWas) {
    const struct {
        const char* layout;
        DWORD topStyle, groupStyle; // extended styles
    } cases[] = {
        {"plain parent", 0, 0},
        {"mirrored parent", 0, WS_EX_LAYOUTRTL},
        {"mirrored grandparent", WS_EX_LAYOUTRTL, 0},
        {"both mirrored", WS_EX_LAYOUTRTL, WS_EX_LAYOUTRTL},
    };
    for (const auto& c : cases) {
        HWND top = CreateWindowExW(c.topStyle, L"STATIC", L"top", WS_OVERLAPPEDWINDOW, 40, 40, 400,
                                   300, nullptr, nullptr, nullptr, nullptr);
        HWND group = CreateWindowExW(c.groupStyle, L"STATIC", L"group", WS_CHILD | WS_VISIBLE, 30,
                                     20, 300, 200, top, nullptr, nullptr, nullptr);
        HWND child = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE, 10, 15, 60, 25,
                                     group, nullptr, nullptr, nullptr);
        ASSERT_TRUE(top != nullptr && group != nullptr && child != nullptr) << c.layout;
        RECT before;
        GetWindowRect(child, &before);
        TargetRectangle place = {before.left, before.top, before.right, before.bottom};
        SysScreenToParent(WindowHandleOf(child), &place);
        SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT after;
        GetWindowRect(child, &after);
        EXPECT_TRUE(EqualRect(&before, &after))
            << c.layout << ": place " << place.left << "," << place.top << "; before ("
            << before.left << "," << before.top << ")-(" << before.right << "," << before.bottom
            << "), after (" << after.left << "," << after.top << ")-(" << after.right << ","
            << after.bottom << ")";
        DestroyWindow(top);
    }
}

} // namespace
