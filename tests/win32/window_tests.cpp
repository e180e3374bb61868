// The main window and its controls as created, driven and changed on Win32.
#include "tests/win32/win32_test_support.h"

#include "app/dim_array.h"
#include "app/globals.h"
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "ui/window_api.h"
#include "ui/window_definition.h"
#include "ui/window_input_win32.h"
#include "ui/window_layer_win32.h"

#include <cstdio>
#include <cstring>

namespace {

// These are short names for the main window's child ids, used with Control and ChildId; the record
// ids given to WriteProperty (kShowButton, kTitleBox and the rest) are a separate set.
enum ChildIds {
    kPicture = kChildCrossHairBox,
    kLabel = kChildHotkeyReceiver,
    kEdit = kChildTitleBox,
    kB1 = kChildHideButton,
    kB2 = kChildShowButton,
    kB3 = kChildHideToolButton,
};

using MainWindowTest = ToolWindowTest;

// The outer window is 254 by 134 and centred on the primary screen by integer division: on a
// screen 1920 wide, left is (1920 - 254) / 2 = 833.
TEST_F(MainWindowTest, WindowIsCentredTopmostWithItsStyles) {
    HWND main = MainWindow();
    RECT r;
    GetWindowRect(main, &r);
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(r.right - r.left, 254);
    EXPECT_EQ(r.bottom - r.top, 134);
    EXPECT_EQ(r.left, (sw - 254) / 2);
    EXPECT_EQ(r.top, (sh - 134) / 2);

    const LONG style = GetWindowLongW(main, GWL_STYLE);
    const LONG expected = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The system adds WS_VISIBLE and WS_CLIPSIBLINGS to a shown top-level window.
    EXPECT_EQ(style & ~(WS_VISIBLE | WS_CLIPSIBLINGS), expected) << std::hex << style;
    // The window has neither a thick frame nor a maximize box, so it cannot be resized or
    // maximized.
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0) << std::hex << style;
    const LONG exStyle = GetWindowLongW(main, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0) << std::hex << exStyle;
    // WS_EX_WINDOWEDGE comes with the caption; nothing else was asked for.
    EXPECT_EQ(exStyle & ~(WS_EX_TOPMOST | WS_EX_WINDOWEDGE), 0) << std::hex << exStyle;
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);

    wchar_t caption[64] = {};
    GetWindowTextW(main, caption, 64);
    EXPECT_STREQ(caption, kProgramTitle);

    // With FALSE, GetSystemMenu returns the window's current menu without resetting it, so the
    // check sees any change the program made to Move.
    HMENU menu = GetSystemMenu(main, FALSE);
    MENUITEMINFOW move = {};
    move.cbSize = sizeof move;
    move.fMask = MIIM_STATE;
    EXPECT_TRUE(GetMenuItemInfoW(menu, SC_MOVE, FALSE, &move)) << "the system menu keeps Move";
    EXPECT_EQ(move.fState & MFS_DISABLED, 0u);
}

// The places are in the main window's client coordinates. Each bordered control's client area is 2
// smaller than its outer size: 32 becomes 30, and 161 by 24 becomes 159 by 22.
TEST_F(MainWindowTest, ControlsHaveTheirIdsPlacesClassesAndCaptions) {
    const struct {
        int id;
        const wchar_t* cls;
        int left, top, width, height, clientWidth, clientHeight;
        LONG styleBits;
        const wchar_t* caption;
    } expected[] = {
        {kPicture, L"WindowHiderLabel", 207, 3, 32, 32, 30, 30, WS_BORDER, L""},
        {kLabel, L"WindowHiderLabel", 9, 7, 23, 24, 23, 24, 0, L"窗口"},
        {kEdit, L"WindowHiderLabel", 39, 7, 161, 24, 159, 22, WS_BORDER, L""},
        {kB1, L"Button", 10, 51, 73, 40, 73, 40, WS_TABSTOP | BS_OWNERDRAW, L"F1 隐藏窗口"},
        {kB2, L"Button", 90, 51, 73, 40, 73, 40, WS_TABSTOP | BS_OWNERDRAW, L"F2 显示窗口"},
        {kB3, L"Button", 170, 51, 73, 40, 73, 40, WS_TABSTOP | BS_OWNERDRAW, L"F3 隐藏工具"},
    };
    for (const auto& e : expected) {
        HWND c = Control(e.id);
        ASSERT_NE(c, nullptr) << "child " << e.id;
        wchar_t cls[64] = {};
        GetClassNameW(c, cls, 64);
        EXPECT_EQ(lstrcmpiW(cls, e.cls), 0) << "child " << e.id << " class " << cls;
        RECT r;
        GetWindowRect(c, &r);
        // The RECT is mapped as two POINTs, its two corners, from screen coordinates into the main
        // window's client area.
        MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, e.left) << "child " << e.id;
        EXPECT_EQ(r.top, e.top) << "child " << e.id;
        EXPECT_EQ(r.right - r.left, e.width) << "child " << e.id;
        EXPECT_EQ(r.bottom - r.top, e.height) << "child " << e.id;
        RECT client;
        GetClientRect(c, &client);
        EXPECT_EQ(client.right, e.clientWidth) << "child " << e.id;
        EXPECT_EQ(client.bottom, e.clientHeight) << "child " << e.id;
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        const LONG must = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | e.styleBits;
        EXPECT_EQ(style & must, must) << "child " << e.id << std::hex << " style " << style;
        // A control that is not expected to have WS_TABSTOP must not have it, which is what keeps
        // Tab cycling over the three buttons only.
        EXPECT_EQ(style & (WS_DISABLED | (e.styleBits & WS_TABSTOP ? 0 : WS_TABSTOP)), 0)
            << "child " << e.id << std::hex << " style " << style;
        if (e.styleBits & BS_OWNERDRAW) {
            // BS_OWNERDRAW is a value of the button-type field, not a single flag, so the bit test
            // above would also pass for other types that share its bits; the mask pins the type
            // exactly.
            EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW) << "child " << e.id;
        }
        EXPECT_EQ(GetWindowLongW(c, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0) << "child " << e.id;
        wchar_t caption[64] = {};
        GetWindowTextW(c, caption, 64);
        EXPECT_STREQ(caption, e.caption) << "child " << e.id;
    }
}

TEST_F(MainWindowTest, StackingIsTheReverseOfCreation) {
    std::vector<int> order;
    // GW_CHILD starts at the top of the siblings' z-order and GW_HWNDNEXT walks down, so the
    // expected list read backwards is the order the controls were made in.
    for (HWND c = GetWindow(MainWindow(), GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        order.push_back(ChildId(c));
    }
    const std::vector<int> expected = {kB3, kB2, kB1, kEdit, kLabel, kPicture};
    EXPECT_EQ(order, expected);
}

TEST_F(MainWindowTest, FocusStartsOnTheFirstButtonAndTabCyclesTheButtons) {
    EXPECT_EQ(ChildId(GetFocus()), kB1);
    const struct {
        bool shift;
        int expected;
    } steps[] = {{false, kB2}, {false, kB3}, {false, kB1}, {true, kB3}, {true, kB2}, {true, kB1}};
    for (const auto& s : steps) {
        // The key goes through the system's input queue, so the focus changes only once the
        // messages are dispatched; EXPECT_WITHIN waits for that, and the EXPECT_EQ after it names
        // the key on failure.
        PressKey(VK_TAB, s.shift);
        EXPECT_WITHIN(3000, ChildId(GetFocus()) == s.expected);
        EXPECT_EQ(ChildId(GetFocus()), s.expected) << (s.shift ? "Shift+Tab" : "Tab");
    }
}

TEST_F(MainWindowTest, EnterDoesNothingAndSpaceClicksTheFocusedButton) {
    PressKey(VK_TAB); // to 按钮2
    EXPECT_WITHIN(3000, ChildId(GetFocus()) == kB2);
    // The record is cleared only after the focus has reached button 2, so the Tab's own events are
    // not counted.
    Recorded().clear();
    PressKey(VK_RETURN);
    // Space after Enter: once its click has arrived, Enter would have shown by then.
    PressKey(VK_SPACE);
    EXPECT_WITHIN(3000, !RecordedLines("event").empty());
    // Exactly one event is expected: a Clicked on the show button's record from Space. Any event
    // from Enter would have been recorded before it and made the list longer.
    const std::vector<std::string> expected = {"event:" + std::to_string(kShowButton) + ":" +
                                               std::to_string(int(EventKind::Clicked)) + ":0"};
    EXPECT_EQ(RecordedLines("event"), expected);
    EXPECT_EQ(ChildId(GetFocus()), kB2);
}

TEST_F(MainWindowTest, TheWindowGivesTheFocusBackToTheLastControl) {
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    EXPECT_WITHIN(3000, ChildId(GetFocus()) == kB3);
    // SetFocus on the main window ends on the third button, the control that had the focus last,
    // rather than leaving the focus on the window itself.
    SetFocus(MainWindow());
    EXPECT_EQ(ChildId(GetFocus()), kB3);
}

TEST_F(MainWindowTest, PropertyWritesAndReads) {
    HWND main = MainWindow();
    EXPECT_EQ(ReadProperty(kMainWindowId, kWindowRecordId, kPropVisible), 1);
    // Show-in-taskbar is written as 0 before hiding; the check below shows that the write leaves
    // the window without an owner.
    WriteProperty(kMainWindowId, kWindowRecordId, kPropShowInTaskbar, 0);
    WriteProperty(kMainWindowId, kWindowRecordId, kPropVisible, 0);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(ReadProperty(kMainWindowId, kWindowRecordId, kPropVisible), 0);
    WriteProperty(kMainWindowId, kWindowRecordId, kPropVisible, 7); // any non-zero is true
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(ReadProperty(kMainWindowId, kWindowRecordId, kPropVisible), 1);
    // Show in taskbar is only recorded: the window keeps no owner.
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);

    const struct {
        int32_t value;
        bool topmost;
    } onTop[] = {{0, false}, {1, true}, {0, false}, {-1, true}};
    for (const auto& t : onTop) {
        WriteProperty(kMainWindowId, kWindowRecordId, kPropAlwaysOnTop, t.value);
        const bool topmost = (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        EXPECT_EQ(topmost, t.topmost) << "always on top " << t.value;
    }

    const struct {
        int32_t record;
        int id;
    } disabling[] = {{kTitleBox, kEdit}, {kHideButton, kB1}};
    for (const auto& d : disabling) {
        WriteProperty(kMainWindowId, d.record, kPropDisabled, 1);
        EXPECT_FALSE(IsWindowEnabled(Control(d.id))) << "child " << d.id;
        EXPECT_EQ(ReadProperty(kMainWindowId, d.record, kPropDisabled), 1);
        WriteProperty(kMainWindowId, d.record, kPropDisabled, 0);
        EXPECT_TRUE(IsWindowEnabled(Control(d.id))) << "child " << d.id;
    }

    // The caption is UTF-8, whatever the code page holds: 你好, an emoji, Arabic.
    const char utf8[] = "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x8E\x89 \xD9\x85\xD8\xB1 title";
    WriteProperty(kMainWindowId, kTitleBox, kPropCaption, utf8);
    wchar_t wide[64] = {};
    GetWindowTextW(Control(kEdit), wide, 64);
    // The four-byte UTF-8 sequence becomes a surrogate pair, two wchar_t, so the whole string is
    // converted as UTF-8 and not through the code page.
    EXPECT_STREQ(wide, L"你好 \xD83C\xDF89 \x0645\x0631 title");
    // A null caption clears the text, leaving it empty rather than keeping the old one.
    WriteProperty(kMainWindowId, kTitleBox, kPropCaption, static_cast<const char*>(nullptr));
    EXPECT_EQ(GetWindowTextLengthW(Control(kEdit)), 0);

    // ControlHandle gives the main window's HWND for the window's own record and the child's HWND
    // for a control record.
    EXPECT_EQ(ControlHandle(kMainWindowId, kWindowRecordId), static_cast<void*>(main));
    EXPECT_EQ(ControlHandle(kMainWindowId, kHotkeyReceiver), static_cast<void*>(Control(kLabel)));
    EXPECT_EQ(ControlHandle(kMainWindowId, kCrossHairBox), static_cast<void*>(Control(kPicture)));
}

TEST_F(MainWindowTest, AButtonsCaptionIsUtf8AndTheSameTextIsNotDrawnAgain) {
    const struct {
        const char* step;
        const char* utf8;
        const wchar_t* shown;
        bool drawnAgain;
    } steps[] = {
        {"two lines", "显示窗口\r\nF2 被占用", L"显示窗口\r\nF2 被占用", true},
        {"the same again", "显示窗口\r\nF2 被占用", L"显示窗口\r\nF2 被占用", false},
        {"back to one line", "F2 显示窗口", L"F2 显示窗口", true},
        {"the same again", "F2 显示窗口", L"F2 显示窗口", false},
        {"null", nullptr, L"", true},
    };
    HWND button = Control(kB2);
    for (const auto& s : steps) {
        // ValidateRect empties the button's update region first, so GetUpdateRect is nonzero only
        // when this write invalidated it; writing identical text leaves it empty.
        ValidateRect(button, nullptr);
        WriteProperty(kMainWindowId, kShowButton, kPropCaption, s.utf8);
        wchar_t shown[64] = {};
        GetWindowTextW(button, shown, 64);
        EXPECT_STREQ(shown, s.shown) << s.step;
        EXPECT_EQ(GetUpdateRect(button, nullptr, FALSE) != 0, s.drawnAgain) << s.step;
    }
}

// Whether the first button held the focus or not, disabling it leaves the focus on the third
// button, and it is enabled again before the next case.
TEST_F(MainWindowTest, DisablingTheFirstButtonMovesTheFocusToTheThird) {
    const struct {
        const char* name;
        int focusedBefore;
    } cases[] = {{"focused", kB1}, {"not focused", kB2}};
    for (const auto& c : cases) {
        SetFocus(Control(c.focusedBefore));
        WriteProperty(kMainWindowId, kHideButton, kPropDisabled, 1);
        EXPECT_EQ(ChildId(GetFocus()), kB3) << c.name;
        WriteProperty(kMainWindowId, kHideButton, kPropDisabled, 0);
    }
}

TEST_F(MainWindowTest, PointerAndPictureValuesAreCopiedAndReplaced) {
    const struct {
        int32_t dimensions, count;
        unsigned char bytes[4];
    } zero = {1, 4, {0, 0, 0, 0}};
    auto write = [](const DimArray* value) {
        WriteProperty(kMainWindowId, kCrossHairBox, kPropMousePointer, value);
        WriteProperty(kMainWindowId, kCrossHairBox, kPropPicture, value);
    };
    write(nullptr); // the empty value: nothing is held
    // The baseline is taken after the null write, when the box holds neither value.
    const int32_t none = LiveBlockCount();
    for (int round = 0; round < 3; ++round) {
        write(reinterpret_cast<const DimArray*>(&zero));
    }
    // The box holds one copy of each value, whatever was written before.
    EXPECT_EQ(LiveBlockCount(), none + 2);
    write(nullptr);
    EXPECT_EQ(LiveBlockCount(), none);
}

TEST_F(MainWindowTest, TheLabelsFeedbackMessageRaisesItsEvent) {
    Recorded().clear();
    // The label answers its feedback message with 0 and records "feedback", its record id, the
    // wParam 33001 and 0.
    const LRESULT result = SendMessageW(Control(kLabel), kFeedbackMessage, 33001, 0);
    EXPECT_EQ(result, 0);
    const std::vector<std::string> expected = {"feedback:" + std::to_string(kHotkeyReceiver) +
                                               ":33001:0"};
    EXPECT_EQ(RecordedLines("feedback"), expected);
}

TEST_F(MainWindowTest, MouseMessagesOfThePictureBoxBecomeItsEvents) {
    Recorded().clear();
    HWND box = Control(kPicture);
    SendMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    // During a capture a move left of the control arrives as a large unsigned x.
    SendMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-3), 2));
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    auto line = [](EventKind kind, int x) {
        return "mouse:" + std::to_string(kCrossHairBox) + ":" + std::to_string(int(kind)) + ":" +
               std::to_string(x);
    };
    const std::vector<std::string> expected = {
        line(EventKind::MouseMove, 5), line(EventKind::MouseMove, 65533),
        line(EventKind::LeftButtonDown, 1), line(EventKind::LeftButtonUp, 1)};
    EXPECT_EQ(RecordedLines("mouse"), expected);
}

// Posts the quit request if a close never comes, so RunMessageLoop returns and the checks after it
// fail instead of the test hanging.
void CALLBACK QuitWatchdog(HWND, UINT, UINT_PTR, DWORD) {
    PostQuitMessage(99);
}

// Every way of closing ends the loop with code 0, the will-be-destroyed event
// first and the exit callback once, after it.
// The walk that shows the windows ended runs left hidden starts before the
// tool's window exists: the loading event is raised before it is created.
TEST_F(MainWindowTest, LoadingIsRaisedBeforeTheWindowExistsAndCreatedAfter) {
    // The fixture's window is closed first, so that LoadWindow below builds a new one and its
    // events can be watched from the start.
    SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
    ASSERT_FALSE(AnyProgramWindow());
    // The vector is static because the observer is a lambda without captures, turned into a plain
    // function pointer, and can only reach state that needs no capture.
    static std::vector<std::string> seen;
    seen.clear();
    SetRuntimeObserver([](const char* what, int32_t recordId, int32_t kind, int32_t) {
        if (std::strcmp(what, "event") == 0 && recordId == kWindowRecordId) {
            // Each window event records its kind together with whether the main window exists at
            // that moment, so Loading must come with "none" and Created with "window".
            seen.push_back(std::to_string(kind) + (MainWindow() != nullptr ? " window" : " none"));
        }
    });
    LoadWindow(kMainWindowId);
    // RecordEvent goes back as the observer so that the rest of the run records events as before.
    SetRuntimeObserver(RecordEvent);
    auto at = [](EventKind kind, const char* window) {
        return std::to_string(static_cast<int>(kind)) + " " + window;
    };
    const std::vector<std::string> expected = {at(EventKind::Loading, "none"),
                                               at(EventKind::Created, "window")};
    EXPECT_EQ(seen, expected);
}

TEST_F(MainWindowTest, EscClosesOnANewPressOnlyAndNotRightAfterACancel) {
    // One hand on Esc, step by step, as the queue gives the messages to the
    // loop: times in milliseconds from the first.
    const DWORD doubleClick = GetDoubleClickTime();
    const struct {
        const char* what;
        UINT message;
        bool repeat;
        DWORD at;
        bool dragging;
        bool closes;
    } steps[] = {
        {"a repeat of a press begun elsewhere", WM_KEYDOWN, true, 0, false, false},
        {"its release", WM_KEYUP, false, 100, false, false},
        {"a press in the middle of a drag", WM_KEYDOWN, false, 1000, true, false},
        {"that press held on", WM_KEYDOWN, true, 1500, false, false},
        {"its release 1.2 s after the press", WM_KEYUP, false, 2200, false, false},
        {"a second press 150 ms after", WM_KEYDOWN, false, 2350, false, false},
        {"its release", WM_KEYUP, false, 2400, false, false},
        {"a press the double-click time after", WM_KEYDOWN, false, 2401 + doubleClick, false, true},
    };
    for (const auto& s : steps) {
        if (s.dragging) {
            SetCapture(Control(kPicture));
        }
        // The lParam holds a repeat count of 1, and for repeats bit 30, which marks the key as
        // already down. The times are set in the MSG rather than waited for, so the steps need no
        // real delay.
        MSG msg = {Control(kB1), s.message, VK_ESCAPE, s.repeat ? (1 << 30) | 1 : 1, s.at, {}};
        PreTranslateProgramMessage(&msg);
        if (s.dragging) {
            ReleaseCapture();
        }
        // Once no program window is left the loop stops, since the steps after it would have no
        // window to act on.
        const bool closed = !AnyProgramWindow();
        std::printf("    %s: the tool %s\n", s.what, closed ? "closed" : "runs on");
        EXPECT_EQ(closed, s.closes) << s.what;
        if (closed) {
            break;
        }
    }
}

TEST_F(MainWindowTest, ClosingEndsTheLoopWithTheEventsInOrder) {
    // The fixture's window is closed by the first case; later cases make their own.
    const struct {
        const char* name;
        void (*close)();
    } cases[] = {
        {"Esc", [] { PressKey(VK_ESCAPE); }},
        {"Alt+F4", [] { PressKey(VK_F4, false, true); }},
        {"close button", [] { PostMessageW(MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    bool first = true;
    for (const auto& c : cases) {
        // Each case after the first builds the runtime again and waits for the window to be in the
        // foreground with the focus, because PressKey's input goes to the foreground window.
        if (!first) {
            InitGlobals();
            SetExitCallback(ReleaseGlobals);
            LoadWindow(kMainWindowId);
            SetForegroundWindow(MainWindow());
            EXPECT_WITHIN(5000, GetForegroundWindow() == MainWindow() && GetFocus() != nullptr);
        }
        first = false;
        Recorded().clear();
        // A watchdog so that a close that never comes fails instead of hanging.
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 15000, QuitWatchdog);
        c.close();
        RunMessageLoop();
        KillTimer(nullptr, watchdog);
        EXPECT_FALSE(AnyProgramWindow()) << c.name;
        const int32_t code = ShutdownRuntime();
        EXPECT_EQ(code, 0) << c.name;
        std::vector<std::string> lifecycle;
        // Only the WillBeDestroyed events and the exit callbacks are kept, and exactly one of each
        // is expected, in that order.
        for (const RecordedEvent& e : Recorded()) {
            if (e.what == "exit-callback" ||
                (e.what == "event" && e.a == static_cast<int32_t>(EventKind::WillBeDestroyed))) {
                lifecycle.push_back(e.what);
            }
        }
        const std::vector<std::string> expected = {"event", "exit-callback"};
        EXPECT_EQ(lifecycle, expected) << c.name;
    }
}

} // namespace
