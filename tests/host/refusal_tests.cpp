// What the tool does where Windows refuses it or stands in for a window:
// windows of programs running as administrator, the foreground for a window
// shown again, the question before the session ends, and a hung window's ghost.
#include "tests/host/handler_fixture.h"
#include "ui/window_events.h"

namespace {

constexpr WindowHandle kMain = 0x10010, kPopup = 0x20020, kChild = 0x30030, kGhost = 0x40040;

class RefusalTest : public HandlerTest {
  protected:
    void SetUp() override {
        HandlerTest::SetUp();
        System().windows[kMain] = {100, 50, 400, 250, u"Main"};
        System().windows[kPopup] = {150, 80, 250, 150, u"Find"};
        System().windows[kPopup].owner = kMain;
        System().windows[kChild] = {120, 200, 200, 230, u"OK", true, kMain};
    }
    static int Logged(const std::string& prefix) {
        int n = 0;
        for (const std::string& line : System().log) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    static bool Greyed() { return Prop(kHideButton, kPropDisabled) == 1; }
};

// A window the system will not let this tool mark or hide is left as it is:
// nothing remembered, marked or greyed, and the user is told why, once.
TEST_F(RefusalTest, ARefusedHideLeavesNothingBehindAndSaysWhy) {
    const struct {
        const char* how;
        WindowHandle refusing;
        bool mark, move;
        bool mainHidden, greyed;
    } cases[] = {
        {"the main window's mark", kMain, true, false, false, false},
        {"the main window's hide", kMain, false, true, false, false},
        {"both for the main window", kMain, true, true, false, false},
        {"the popup's mark", kPopup, true, false, true, true},
        {"the popup's hide", kPopup, false, true, true, true},
    };
    for (const auto& c : cases) {
        if (&c != cases) {
            Refresh();
        }
        System().windows[c.refusing].refusesMark = c.mark;
        System().windows[c.refusing].refusesMove = c.move;
        Pick(kMain);
        System().log.clear();
        HideTarget();
        EXPECT_EQ(!Visible(kMain), c.mainHidden) << c.how;
        EXPECT_EQ(!Visible(kPopup), c.mainHidden && c.refusing != kPopup) << c.how;
        EXPECT_EQ(Greyed(), c.greyed) << c.how;
        EXPECT_EQ(Logged("MessageBox 这个窗口属于以管理员身份运行的程序"), 1) << c.how;
        EXPECT_FALSE(System().windows[c.refusing].marked) << c.how;
        EXPECT_FALSE(IsRememberedHidden(c.refusing)) << c.how;
        EXPECT_EQ(RememberedHidden(), c.mainHidden ? 1 : 0) << c.how;
    }
}

// F2 on a window the system no longer lets this tool show: it stays the
// tool's, hidden and remembered, and the user is told.
TEST_F(RefusalTest, ARefusedShowKeepsTheWindowAndSaysWhy) {
    Pick(kMain);
    HideTarget();
    ASSERT_FALSE(Visible(kMain));
    System().windows[kMain].refusesMove = true;
    System().log.clear();
    ShowTarget();
    EXPECT_FALSE(Visible(kMain));
    EXPECT_TRUE(IsRememberedHidden(kMain));
    EXPECT_TRUE(Greyed()) << "nothing changes";
    EXPECT_EQ(Logged("MessageBox 这个窗口属于以管理员身份运行的程序"), 1);
    System().windows[kMain].refusesMove = false;
    ShowTarget();
    EXPECT_TRUE(Visible(kMain));
    EXPECT_FALSE(Greyed());
}

// The show runs in the target's own thread, which did not get the key: its
// process is let take the foreground first. A child is not activated.
TEST_F(RefusalTest, F2LetsATopLevelTargetTakeTheForeground) {
    const struct {
        WindowHandle target;
        bool allowed;
    } cases[] = {{kMain, true}, {kChild, false}};
    constexpr uint32_t kTargetProcess = 4242;
    for (const auto& c : cases) {
        System().windows[c.target].process = kTargetProcess;
        Pick(c.target);
        HideTarget();
        System().log.clear();
        ShowTarget();
        const auto& log = System().log;
        const auto allow =
            std::find(log.begin(), log.end(), "AllowForeground " + std::to_string(kTargetProcess));
        const auto show = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind("SetWindowPos " + std::to_string(c.target), 0) == 0;
        });
        EXPECT_EQ(allow != log.end(), c.allowed) << c.target;
        EXPECT_TRUE(show != log.end()) << c.target;
        if (c.allowed) {
            EXPECT_TRUE(allow < show) << "the leave comes before the show";
        }
    }
}

// Windows asks every program before it ends any: the windows the tool hid come
// back first, so that their programs' questions are seen, and the tool goes on.
TEST_F(RefusalTest, TheSessionsQuestionShowsEveryHiddenWindow) {
    Pick(kMain);
    HideTarget();
    ASSERT_FALSE(Visible(kMain));
    ASSERT_FALSE(Visible(kPopup));
    ShowEveryHiddenWindow();
    for (WindowHandle w : {kMain, kPopup}) {
        EXPECT_TRUE(Visible(w)) << w;
        EXPECT_FALSE(System().windows[w].marked) << w;
    }
    EXPECT_EQ(RememberedHidden(), 0);
    EXPECT_FALSE(Greyed());
    HideTarget(); // the session went on: F1 works as before
    EXPECT_FALSE(Visible(kMain));
}

// A pick that lands on the system's ghost of a hung window says so and picks
// nothing; F1 then hides nothing.
TEST_F(RefusalTest, AGhostIsNoTarget) {
    FakeWindow& ghost = System().windows[kGhost] = {100, 50, 400, 250, u"Main (Not Responding)"};
    ghost.className = u"Ghost";
    OnPickPress(1, 1, 0);
    System().underPointer = kGhost;
    OnPickMove(1, 1, 0);
    EXPECT_EQ(std::string(Element<Text>(TargetHandleText, 1)), "0");
    EXPECT_EQ(System().captions[kTitleBox], "这个程序没有响应，等它恢复响应后再选取它的窗口。");
    EXPECT_EQ(System().outlined, 0u);
    OnPickRelease(1, 1, 0);
    HideTarget();
    EXPECT_TRUE(Visible(kGhost));
    EXPECT_FALSE(System().windows[kGhost].marked);
}

} // namespace
