// The tool acts only on the window the user picked and hid: not on another
// window that has its handle since, and not on one its own program took back.
#include "tests/host/handler_fixture.h"
#include "ui/window_events.h"

namespace {

constexpr WindowHandle kA = 0x10010, kB = 0x20020;

class MeantWindowTest : public HandlerTest {
  protected:
    void SetUp() override {
        HandlerTest::SetUp();
        System().windows[kA] = {100, 50, 400, 250, u"Window A"};
        System().windows[kB] = {10, 20, 30, 40, u"Window B"};
    }
    // A's program closes it, and the system gives its handle to a new window.
    static void ReuseHandleOfA(uint32_t process, uint32_t thread, const char16_t* className,
                               bool visible) {
        System().windows.erase(kA);
        FakeWindow& fresh = System().windows[kA] = {500, 500, 600, 600, u"Someone else"};
        fresh.process = process;
        fresh.thread = thread;
        fresh.className = className;
        fresh.visible = visible;
    }
    static void Emergency() { System().emergency(); }
};

// Whatever differs, the tool finds that the handle names another window: F1
// leaves it as it is and never remembers it, and neither F2, closing nor the
// emergency shows it; the user is told, and nothing is greyed.
TEST_F(MeantWindowTest, AHandleGivenToAnotherWindowIsLeftAlone) {
    const struct {
        const char* differs;
        uint32_t process, thread;
        const char16_t* className;
    } kNewOwners[] = {
        {"process", 1001, 2000, u"FakeClass"},
        {"thread", 1000, 2001, u"FakeClass"},
        {"class", 1000, 2000, u"OtherClass"},
    };
    for (const auto& o : kNewOwners) {
        for (const bool newIsVisible : {true, false}) {
            SCOPED_TRACE(std::string(o.differs) + (newIsVisible ? ", shown" : ", hidden"));
            ResetSystem();
            System().windows[kA] = {100, 50, 400, 250, u"Window A"};
            Pick(kA);
            ReuseHandleOfA(o.process, o.thread, o.className, newIsVisible);
            System().log.clear();
            HideTarget();
            EXPECT_EQ(Visible(kA), newIsVisible);
            EXPECT_FALSE(System().windows[kA].marked);
            EXPECT_FALSE(IsRememberedHidden(kA));
            EXPECT_TRUE(Logged("MessageBox 选中的窗口已经关闭，请重新选取窗口。 / 信息："));
            EXPECT_EQ(Prop(kHideButton, kPropDisabled), 0);
            for (void (*show)() : {ShowTarget, OnMainWindowClosing}) {
                show();
                EXPECT_EQ(Visible(kA), newIsVisible);
            }
            EXPECT_EQ(Prop(kHideButton, kPropDisabled), 0);
            EXPECT_FALSE(Logged("SetWindowPos " + std::to_string(kA) +
                                " after 0 500,500 100x100 "
                                "SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS"));
        }
    }
}

// Hidden by the tool, then closed, and the handle given to a window its own
// program keeps hidden: no way of showing brings that window up.
TEST_F(MeantWindowTest, AHiddenTargetsHandleReusedIsNotShown) {
    const struct {
        const char* how;
        void (*show)();
    } kWays[] = {{"F2", ShowTarget}, {"closing", OnMainWindowClosing}, {"emergency", Emergency}};
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.how);
        System().windows[kA] = {100, 50, 400, 250, u"Window A"};
        Pick(kA);
        HideTarget();
        ReuseHandleOfA(1001, 2001, u"FakeClass", false);
        way.show();
        EXPECT_FALSE(Visible(kA));
        ShowEveryRememberedWindow();
    }
}

// F1 hides A, the tool sees it hidden, then A's program shows it and later
// hides it again (a window closed to the tray): A is its program's again.
TEST_F(MeantWindowTest, AWindowItsProgramShowedAgainIsItsProgramsAgain) {
    const struct {
        const char* then;
        void (*act)();
        bool expectVisible;
    } kThen[] = {
        {"closing", OnMainWindowClosing, false},
        {"the emergency", Emergency, false},
        {"F2 (the user asks for it)", ShowTarget, true},
    };
    for (const auto& c : kThen) {
        SCOPED_TRACE(c.then);
        System().windows[kA] = {100, 50, 400, 250, u"Window A"};
        Pick(kA);
        HideTarget();
        Pick(kB); // the target may change meanwhile; A is still remembered
        Pick(kA);
        HideTarget();
        EXPECT_NE(System().watching, nullptr);
        RunWatch();                          // sees the hide done
        System().windows[kA].visible = true; // its program shows it
        RunWatch();
        EXPECT_FALSE(System().windows[kA].marked) << "the mark goes as soon as the tool sees it";
        EXPECT_FALSE(IsRememberedHidden(kA));
        EXPECT_EQ(System().watching, nullptr) << "nothing left to watch";
        System().windows[kA].visible = false; // and hides it again
        if (c.act == Emergency) {
            ASSERT_NE(System().emergency, nullptr);
        }
        c.act();
        EXPECT_EQ(Visible(kA), c.expectVisible);
    }
}

// What is not a program taking its window back: the tool's own hide not yet
// done (a program that is not answering), and a new F1 on a window its
// program had shown. Both are shown again by closing.
TEST_F(MeantWindowTest, AHideNotYetDoneIsStillTheTools) {
    const struct {
        const char* what;
        bool seenBefore; // the tool saw an earlier hide done
    } kCases[] = {{"a program not answering", false},
                  {"a second F1 after its program showed it", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        System().windows[kA] = {100, 50, 400, 250, u"Window A"};
        Pick(kA);
        HideTarget();
        if (c.seenBefore) {
            RunWatch();
            EXPECT_TRUE(System().windows[kA].markSeen);
            System().windows[kA].visible = true; // its program shows it; F1 again at once
            HideTarget();
            EXPECT_FALSE(System().windows[kA].markSeen) << "a new hide, not yet seen done";
        }
        System().windows[kA].visible = true; // the hide is still on its way
        RunWatch();
        RunWatch();
        EXPECT_TRUE(IsRememberedHidden(kA));
        EXPECT_TRUE(System().windows[kA].marked);
        System().log.clear();
        OnMainWindowClosing();
        EXPECT_TRUE(Logged("SetWindowPos " + std::to_string(kA) +
                           " after 0 100,50 300x200 SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS"));
        EXPECT_FALSE(System().windows[kA].marked);
    }
}

// Closing shows what the tool hid: a picked window that its own program hid,
// and the tool never did, stays as that program left it.
TEST_F(MeantWindowTest, ClosingLeavesATargetTheToolNeverHid) {
    Pick(kA);
    System().windows[kA].visible = false; // its own program hides it
    OnMainWindowClosing();
    EXPECT_FALSE(Visible(kA));
    EXPECT_FALSE(Logged("SetWindowPos " + std::to_string(kA) +
                        " after 0 100,50 300x200 SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS"));
}

TEST_F(MeantWindowTest, AWindowThatIsGoneIsForgottenByTheWatch) {
    Pick(kA);
    HideTarget();
    System().windows.erase(kA);
    RunWatch();
    EXPECT_FALSE(IsRememberedHidden(kA));
    EXPECT_EQ(System().watching, nullptr);
}

} // namespace
