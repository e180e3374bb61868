// F2 going back through the windows the tool hid, each becoming the pick, and
// the window menu's item that shows them all without closing the tool.
#include "tests/host/handler_fixture.h"
#include "ui/window_events.h"

#include <string>
#include <vector>

namespace {

// Three targets hidden in turn, A with a popup and C with one; D is never hidden.
constexpr WindowHandle kA = 0x10010, kB = 0x20020, kC = 0x30030, kD = 0x40040;
constexpr WindowHandle kPopupA = 0x50050, kPopupC = 0x60060;

using Windows = std::vector<WindowHandle>;

class WalkBackTest : public HandlerTest {
  protected:
    void SetUp() override {
        HandlerTest::SetUp();
        System().windows[kA] = {100, 50, 400, 250, u"Window A"};
        System().windows[kB] = {420, 50, 700, 250, u"Window B"};
        System().windows[kC] = {100, 300, 400, 500, u"Window C"};
        System().windows[kD] = {420, 300, 700, 500, u"Window D"};
        System().windows[kPopupA] = {150, 100, 250, 180, u"Find"};
        System().windows[kPopupA].owner = kA;
        System().windows[kPopupC] = {150, 350, 250, 420, u"Tools"};
        System().windows[kPopupC].owner = kC;
        for (WindowHandle w : {kA, kB, kC}) {
            Pick(w);
            HideTarget();
        }
    }
    static std::string Stored() {
        const char* t = Element<Text>(TargetHandleText, 1);
        return t != nullptr ? t : "";
    }
    static std::string Caption() { return System().captions[kTitleBox]; }
    static std::string TitleOf(WindowHandle w) {
        const std::u16string& t = System().windows[w].title;
        return std::string(t.begin(), t.end()); // ASCII titles
    }
    static WindowHandle PopupOf(WindowHandle w) {
        return w == kA ? kPopupA : w == kC ? kPopupC : 0;
    }
    static bool Greyed() {
        return Prop(kTitleBox, kPropDisabled) == 1 && Prop(kHideButton, kPropDisabled) == 1;
    }
    // Shown again, its mark gone, no longer the tool's.
    static bool LetGo(WindowHandle w) {
        return Visible(w) && !System().windows[w].marked && !IsRememberedHidden(w);
    }
    static bool StillTheTools(WindowHandle w) {
        return System().windows[w].marked && IsRememberedHidden(w);
    }
    static bool Kept(WindowHandle w) { return !Visible(w) && StillTheTools(w); }
    static bool LoggedStart(const std::string& start) {
        for (const std::string& line : System().log) {
            if (line.rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    static bool Requested(WindowHandle w) {
        return LoggedStart("SetWindowPos " + std::to_string(w) + " ");
    }
};

// Each F2 shows the window hidden last before the pick, with the popups its F1
// hid, and makes it the pick; targets gone or no longer the tool's are passed
// over and forgotten. Once nothing is hidden, F2 does what it always did.
TEST_F(WalkBackTest, EachF2GoesOneBackAndThatWindowBecomesThePick) {
    const struct {
        const char* meanwhile;
        void (*act)(); // after the three F1s
        Windows order; // what each F2 shows, in turn
        Windows passedOver;
    } cases[] = {
        {"nothing", [] {}, {kC, kB, kA}, {}},
        {"another window picked", [] { Pick(kD); }, {kC, kB, kA}, {}},
        // Shown as the pick always was; F2 goes back once it is shown.
        {"another window picked, then hidden by its program",
         [] {
             Pick(kD);
             System().windows[kD].visible = false;
         },
         {kD, kC, kB, kA},
         {}},
        {"B closed", [] { System().windows.erase(kB); }, {kC, kA}, {kB}},
        {"the pick, C, closed",
         [] {
             System().windows.erase(kC);
             System().windows.erase(kPopupC);
         },
         {kB, kA},
         {kC}},
        {"B shown again by its program",
         [] {
             RunWatch(); // the hides seen done
             System().windows[kB].visible = true;
         },
         {kC, kA},
         {kB}},
        {"B's handle given to a window of another program",
         [] {
             System().windows[kB].process = 3000;
             System().windows[kB].marked = false;
         },
         {kC, kA},
         {kB}},
        // Its program has not taken the hide yet: still the tool's to show.
        {"B shown before its hide was seen done",
         [] { System().windows[kB].visible = true; },
         {kC, kB, kA},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        if (&c != cases) {
            Refresh();
        }
        c.act();
        const bool otherPick = Stored() == std::to_string(kD);
        System().log.clear();
        for (size_t k = 0; k < c.order.size(); ++k) {
            const WindowHandle shown = c.order[k];
            ShowTarget();
            EXPECT_TRUE(LetGo(shown)) << "F2 " << k + 1 << " shows " << TitleOf(shown);
            EXPECT_EQ(Stored(), std::to_string(shown)) << "F2 " << k + 1 << ": the pick";
            EXPECT_EQ(Caption(), TitleOf(shown)) << "F2 " << k + 1 << ": the title box";
            EXPECT_FALSE(Greyed()) << "F2 " << k + 1;
            if (PopupOf(shown) != 0) {
                EXPECT_TRUE(LetGo(PopupOf(shown))) << "F2 " << k + 1 << ": its popup with it";
            }
            // Those still to come are the tool's yet, their popups too.
            for (size_t later = k + 1; later < c.order.size(); ++later) {
                const WindowHandle hidden = c.order[later];
                EXPECT_TRUE(StillTheTools(hidden)) << "F2 " << k + 1 << ": " << TitleOf(hidden);
                if (PopupOf(hidden) != 0) {
                    EXPECT_TRUE(Kept(PopupOf(hidden)))
                        << "F2 " << k + 1 << ": the popup of " << TitleOf(hidden);
                }
            }
        }
        for (WindowHandle gone : c.passedOver) {
            EXPECT_FALSE(IsRememberedHidden(gone)) << gone;
            EXPECT_FALSE(Requested(gone)) << gone << " left alone";
            EXPECT_TRUE(System().windows.count(gone) == 0 || !System().windows[gone].marked)
                << gone << " unmarked";
        }
        EXPECT_FALSE(LoggedStart("MessageBox"));
        EXPECT_EQ(RememberedHidden(), 0);
        if (System().windows.count(kB) != 0 && System().windows[kB].process == 3000) {
            EXPECT_FALSE(Visible(kB)) << "the other program's window stays as it is";
        }
        EXPECT_TRUE(!otherPick || Visible(kD)) << "the window picked before is left as it was";
        // Nothing hidden: the pick is shown as it always was, and stays the pick.
        const std::string last = Stored();
        ShowTarget();
        EXPECT_EQ(Stored(), last);
        EXPECT_TRUE(Visible(c.order.back()));
        EXPECT_FALSE(Greyed());
    }
}

// The window F2 went back to is the pick: F1 hides it again, which makes it
// the latest hidden; F2 shows it, and the next F2 goes on to the one before.
TEST_F(WalkBackTest, F1HidesTheWindowF2WentBackTo) {
    ShowTarget(); // C, the pick
    ShowTarget(); // back to B
    ASSERT_EQ(Stored(), std::to_string(kB));
    HideTarget();
    EXPECT_TRUE(Kept(kB)) << "F1 hides B again";
    EXPECT_TRUE(Greyed());
    ShowTarget();
    EXPECT_TRUE(LetGo(kB)) << "F2 shows the pick";
    EXPECT_TRUE(Kept(kA) && Kept(kPopupA));
    EXPECT_FALSE(Greyed());
    ShowTarget();
    EXPECT_EQ(Stored(), std::to_string(kA)) << "then back to A";
    EXPECT_TRUE(LetGo(kA) && LetGo(kPopupA));
    HideTarget();
    EXPECT_TRUE(Kept(kA) && Kept(kPopupA)) << "F1 hides A with its popup";
    EXPECT_TRUE(Greyed());
}

// The window menu's item shows every window the tool hid, as closing does, and
// the tool goes on with its pick; the title box and 按钮1 are no longer grey.
TEST_F(WalkBackTest, ShowAllShowsEveryHiddenWindowAndKeepsThePick) {
    const WindowDefinition* d = FindWindowDefinition(kMainWindowId);
    ASSERT_NE(d, nullptr);
    const EventBinding* item = FindBinding(*d, kShowAllItem, EventKind::Clicked);
    ASSERT_TRUE(item != nullptr && item->plain != nullptr) << "the item runs a handler";
    const struct {
        const char* pick;
        WindowHandle picked;
    } cases[] = {
        {"the last window hidden", kC},
        {"a window picked since", kD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        if (&c != cases) {
            Refresh();
        }
        if (c.picked == kD) {
            Pick(kD);
        }
        ASSERT_TRUE(Greyed()) << "as the last F1 left them";
        item->plain();
        for (WindowHandle w : {kA, kPopupA, kB, kC, kPopupC, kD}) {
            EXPECT_TRUE(LetGo(w)) << TitleOf(w);
        }
        EXPECT_EQ(RememberedHidden(), 0);
        EXPECT_FALSE(Greyed());
        EXPECT_EQ(Stored(), std::to_string(c.picked));
        EXPECT_EQ(Caption(), TitleOf(c.picked));
        EXPECT_FALSE(LoggedStart("ReleaseHeldProcess")) << "the tool goes on with the pick";
        HideTarget(); // F1 acts on the pick as before
        EXPECT_TRUE(Kept(c.picked));
    }
}

} // namespace
