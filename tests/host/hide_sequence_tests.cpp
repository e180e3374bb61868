// The system calls of F1, F2 and closing in their order, checked as Wine's
// message sequences are: a table of the calls expected, compared one by one.
#include "tests/host/handler_fixture.h"
#include "ui/window_events.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The target, its upper popup and its lower one: the fake lists the lowest
// handle topmost.
constexpr WindowHandle kTarget = 0x10010, kUpper = 0x20020, kLower = 0x30030;
constexpr uint32_t kTargetProcess = 1000;

const char kHide[] = "SWP_HIDEWINDOW|SWP_ASYNCWINDOWPOS";
const char kShowActive[] = "SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS";
const char kShowQuiet[] = "SWP_NOACTIVATE|SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS";
const char kHideRefusedBox[] = "MessageBox 这个窗口属于以管理员身份运行的程序，本工具不能隐藏它*";
const char kShowRefusedBox[] = "MessageBox 这个窗口属于以管理员身份运行的程序，本工具不能显示它*";

using Calls = std::vector<std::string>;

Calls Then(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::string Of(WindowHandle w) {
    return std::to_string(w);
}

// The request for a window where it is, with the place and size it has;
// refused, nothing follows it.
Calls Request(WindowHandle w, const char* flags) {
    const FakeWindow& at = System().windows[w];
    const std::string place = std::to_string(at.left) + "," + std::to_string(at.top) + " " +
                              std::to_string(at.right - at.left) + "x" +
                              std::to_string(at.bottom - at.top);
    return {"GetWindowRect " + Of(w), "SetWindowPos " + Of(w) + " after 0 " + place + " " + flags};
}

// Taken: whether the window is a child now is asked after the request.
Calls InPlace(WindowHandle w, const char* flags) {
    return Then({Request(w, flags), {"IsChild " + Of(w)}});
}

// The target's hide as F1 makes it: the mark's first half, the hide, and only
// then the rest.
Calls TargetHidden() {
    return Then({{"Mark " + Of(kTarget)},
                 InPlace(kTarget, kHide),
                 {"ForegroundWindow", "YieldToOtherThreads", "MarkStart " + Of(kTarget),
                  "VisibleWindowsWhere " + Of(kTarget) + " room 8: 2"}});
}

// Why a key did nothing, told with the tool's topmost state off meanwhile.
Calls Told(const char* box) {
    const std::string topmost =
        "Write " + std::to_string(kWindowRecordId) + " " + std::to_string(kPropAlwaysOnTop) + " ";
    return {topmost + "0", box, topmost + "1"};
}

Calls Greyed(bool grey) {
    const std::string value =
        std::string(" ") + std::to_string(kPropDisabled) + (grey ? " 1" : " 0");
    return {"Write " + std::to_string(kTitleBox) + value,
            "Write " + std::to_string(kHideButton) + value};
}

// An expected call ending in '*' takes any call that begins with the rest.
bool Matches(const std::string& expected, const std::string& made) {
    if (!expected.empty() && expected.back() == '*') {
        return made.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
    }
    return made == expected;
}

// Names the first call that differs, with every call made.
void ExpectCalls(const Calls& expected, const char* what) {
    const Calls& made = System().log;
    size_t k = 0;
    while (k < expected.size() && k < made.size() && Matches(expected[k], made[k])) {
        ++k;
    }
    if (k == expected.size() && k == made.size()) {
        return;
    }
    std::string all;
    for (size_t n = 0; n < made.size(); ++n) {
        all += "  " + std::to_string(n) + ": " + made[n] + "\n";
    }
    ADD_FAILURE() << what << ": call " << k << " is \""
                  << (k < made.size() ? made[k] : "(no more calls)") << "\", expected \""
                  << (k < expected.size() ? expected[k] : "(no more calls)")
                  << "\"; the calls made:\n"
                  << all;
}

class HideSequenceTest : public HandlerTest {
  protected:
    void SetUp() override {
        HandlerTest::SetUp();
        System().windows[kTarget] = {100, 50, 400, 250, u"Main"};
        System().windows[kTarget].process = kTargetProcess;
        System().windows[kUpper] = {150, 100, 250, 180, u"Find"};
        System().windows[kUpper].owner = kTarget;
        System().windows[kLower] = {420, 60, 480, 200, u"Tools"};
        System().windows[kLower].owner = kTarget;
        System().foreground = kUpper; // the user works in the upper popup
        Pick(kTarget);
    }
};

void Refuse(WindowHandle w, bool mark, bool move) {
    System().windows[w].refusesMark = mark;
    System().windows[w].refusesMove = move;
}

TEST_F(HideSequenceTest, EachKeyMakesItsCallsInTheirOrder) {
    const struct {
        const char* what;
        void (*before)(); // after the pick, before the calls are logged
        void (*act)();
        Calls calls;
        std::vector<WindowHandle> kept; // hidden, marked and remembered after it
    } cases[] = {
        {"F1 with two popups",
         [] {},
         HideTarget,
         // Both popups marked and remembered, the lowest first, then hidden,
         // the topmost first.
         Then({TargetHidden(),
               {"Mark " + Of(kLower), "MarkStart " + Of(kLower), "Mark " + Of(kUpper),
                "MarkStart " + Of(kUpper)},
               InPlace(kUpper, kHide),
               InPlace(kLower, kHide),
               Greyed(true)}),
         {kTarget, kUpper, kLower}},
        {"F1, the target's mark refused",
         [] { Refuse(kTarget, true, false); },
         HideTarget,
         Then({{"Mark " + Of(kTarget)}, Told(kHideRefusedBox)}),
         {}},
        {"F1, the target's hide refused",
         [] { Refuse(kTarget, false, true); },
         HideTarget,
         Then({{"Mark " + Of(kTarget)},
               Request(kTarget, kHide),
               {"Unmark " + Of(kTarget)},
               Told(kHideRefusedBox)}),
         {}},
        {"F1, the lower popup's mark refused",
         [] { Refuse(kLower, true, false); },
         HideTarget,
         Then({TargetHidden(),
               {"Mark " + Of(kLower), "Mark " + Of(kUpper), "MarkStart " + Of(kUpper)},
               InPlace(kUpper, kHide),
               Told(kHideRefusedBox),
               Greyed(true)}),
         {kTarget, kUpper}},
        {"F1, the upper popup's hide refused",
         [] { Refuse(kUpper, false, true); },
         HideTarget,
         Then({TargetHidden(),
               {"Mark " + Of(kLower), "MarkStart " + Of(kLower), "Mark " + Of(kUpper),
                "MarkStart " + Of(kUpper)},
               Request(kUpper, kHide),
               {"Unmark " + Of(kUpper)},
               InPlace(kLower, kHide),
               Told(kHideRefusedBox),
               Greyed(true)}),
         {kTarget, kLower}},
        // The lowest first, each on top: the target, then the popups as they
        // lay; the one the user worked in is activated.
        {"F2",
         HideTarget,
         ShowTarget,
         Then({{"AllowForeground " + std::to_string(kTargetProcess)},
               InPlace(kTarget, kShowQuiet),
               {"Unmark " + Of(kTarget)},
               InPlace(kLower, kShowQuiet),
               {"Unmark " + Of(kLower)},
               InPlace(kUpper, kShowActive),
               {"Unmark " + Of(kUpper)},
               Greyed(false)}),
         {}},
        {"F2, the upper popup's show refused",
         [] {
             HideTarget();
             Refuse(kUpper, false, true);
         },
         ShowTarget,
         Then({{"AllowForeground " + std::to_string(kTargetProcess)},
               InPlace(kTarget, kShowQuiet),
               {"Unmark " + Of(kTarget)},
               InPlace(kLower, kShowQuiet),
               {"Unmark " + Of(kLower)},
               Request(kUpper, kShowActive),
               Told(kShowRefusedBox),
               Greyed(false)}),
         {kUpper}},
        // Closing activates the target as well as the window the user was in.
        {"closing",
         HideTarget,
         OnMainWindowClosing,
         Then({{"ReleaseOutline"},
               InPlace(kTarget, kShowActive),
               {"Unmark " + Of(kTarget)},
               InPlace(kLower, kShowQuiet),
               {"Unmark " + Of(kLower)},
               InPlace(kUpper, kShowActive),
               {"Unmark " + Of(kUpper), "ReleaseHeldProcess"}}),
         {}},
    };
    for (const auto& c : cases) {
        if (&c != cases) {
            Refresh();
        }
        c.before();
        System().log.clear();
        c.act();
        ExpectCalls(c.calls, c.what);
        for (WindowHandle w : {kTarget, kUpper, kLower}) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), w) != c.kept.end();
            EXPECT_EQ(IsRememberedHidden(w), kept) << c.what << ": " << w << " remembered";
            EXPECT_EQ(System().windows[w].marked, kept) << c.what << ": " << w << " marked";
            EXPECT_EQ(Visible(w), !kept) << c.what << ": " << w << " visible";
        }
    }
}

} // namespace
