#include "tests/host/handler_fixture.h"
#include "ui/image_constants.h"
#include "ui/window_events.h"

#include <algorithm>

namespace {

constexpr WindowHandle kA = 0x10010, kB = 0x20020;
// The fake's ControlHandle of the cross-hair box.
constexpr WindowHandle kPictureBoxHandle = kCrossHairBox & 0xFFFF;

// Every way the tool shows again what it hid (the end of the session runs the closing handler).
const struct {
    const char* how;
    void (*show)();
} kWaysOfShowing[] = {
    {"ShowTarget", ShowTarget},
    {"closing", OnMainWindowClosing},
    {"the emergency", [] { System().emergency(); }},
};

class TargetTest : public HandlerTest {
  protected:
    void SetUp() override {
        HandlerTest::SetUp();
        System().windows[kA] = {100, 50, 400, 250, u"Window A"};
        System().windows[kB] = {10, 20, 30, 40, u"Window B"};
    }
    static std::string Stored() {
        const char* t = Element<Text>(TargetHandleText, 1);
        return t != nullptr ? t : "";
    }
    static std::string Caption() { return System().captions[kTitleBox]; }
    static const DimArray* Value(int32_t property) {
        return System().values[{kCrossHairBox, property}];
    }
};

std::string Repeat(const std::string& text, int times) {
    std::string all;
    for (int k = 0; k < times; ++k) {
        all += text;
    }
    return all;
}

std::u16string Repeat(const std::u16string& text, int times) {
    std::u16string all;
    for (int k = 0; k < times; ++k) {
        all += text;
    }
    return all;
}

// The title box shows the title in Unicode (UTF-8 to the window layer), cut
// where 254 bytes of the code page end, at whole characters.
TEST_F(TargetTest, APickStoresTheHandleAsDecimalAndShowsTheTitle) {
    const std::u16string x254(254, u'x');
    const struct {
        const char* what;
        WindowHandle handle;
        std::u16string title;
        std::string stored, shown;
    } cases[] = {
        {"ASCII", kA, u"Notepad", "65552", "Notepad"},
        {"Chinese", kB, u"中文", "131104", "中文"},
        {"empty", 0x30030, u"", "196656", ""},
        {"300 ASCII", 0x40040, std::u16string(300, u'x'), "262208", std::string(254, 'x')},
        // a, then 127 x 中: the 128th character would end past 254 bytes
        {"255 bytes of 936", 0x60060, u"a" + Repeat(u"中", 127), "393312", "a" + Repeat("中", 126)},
        {"top bit", 0x80000010u, u"top bit", "-2147483632", "top bit"},
        {"emoji", 0x70070, u"Party \U0001F389 time", "458864", "Party \U0001F389 time"},
        {"Arabic", 0x70080, u"مرحبا بالعالم", "458880", "مرحبا بالعالم"},
        {"right-to-left mark", 0x70090, u"abc\u200Fdef", "458896", "abc\u200Fdef"},
        // The pair would end past the limit: both halves go.
        {"a pair at the cut", 0x700A0, x254 + u"\U0001F600", "458912", std::string(254, 'x')},
        {"a pair within the cut", 0x700B0, x254.substr(1) + u"\U0001F600", "458928",
         std::string(253, 'x') + "\U0001F600"},
        {"300 emoji, one byte each", 0x700C0, Repeat(u"\U0001F600", 300), "458944",
         Repeat("\U0001F600", 254)},
        {"a lone high half", 0x700D0,
         u"a\xD800"
         u"z",
         "458960", "a\uFFFDz"},
        {"no window at the point", 0, u"", "0", ""},
    };
    for (const auto& c : cases) {
        if (c.handle != 0) {
            System().windows[c.handle] = {0, 0, 10, 10, c.title};
        }
        Pick(c.handle);
        EXPECT_EQ(Stored(), c.stored) << c.what;
        EXPECT_EQ(Caption(), c.shown) << c.what;
    }
}

TEST_F(TargetTest, ThePickMovesThroughItsStates) {
    OnPickPress(1, 1, 0);
    EXPECT_EQ(PickActive, 1);
    EXPECT_EQ(Value(kPropPicture), EmptyPicture);
    EXPECT_EQ(Value(kPropMousePointer), CrossHairCursor);
    // The capture is taken after the pending events, not inside the press.
    const auto& log = System().log;
    const auto pending = std::find(log.begin(), log.end(), "AfterPendingEvents");
    const auto capture = std::find(log.begin(), log.end(), "SetCapture");
    EXPECT_TRUE(pending < capture && capture != log.end());
    EXPECT_EQ(System().capture, static_cast<WindowHandle>(kCrossHairBox & 0xFFFF));
    OnPickRelease(1, 1, 0);
    EXPECT_EQ(PickActive, 0);
    EXPECT_EQ(Value(kPropPicture), CrossHairCursor);
    EXPECT_EQ(Value(kPropMousePointer), HandCursor);
    EXPECT_EQ(System().capture, 0u);
}

TEST_F(TargetTest, OnlyAPickInProgressChangesTheTarget) {
    Pick(kA);
    System().underPointer = kB;
    OnPickMove(5, 5, 0); // moving over the box without pressing
    EXPECT_EQ(Stored(), "65552");
    EXPECT_EQ(Caption(), "Window A");
    OnPickPress(1, 1, 0); // press and release with no move between
    OnPickRelease(1, 1, 0);
    EXPECT_EQ(Stored(), "65552");
}

TEST_F(TargetTest, LosingTheCaptureEndsThePick) {
    Pick(kA);
    OnPickPress(1, 1, 0);
    System().underPointer = kB;
    OnPickMove(1, 1, 0);
    OnPickCaptureLost();
    EXPECT_EQ(PickActive, 0);
    EXPECT_EQ(Value(kPropPicture), CrossHairCursor);
    EXPECT_EQ(Value(kPropMousePointer), HandCursor);
    // The target is what the last move stored; later moves over the box change nothing.
    EXPECT_EQ(Stored(), "131104");
    System().underPointer = kA;
    OnPickMove(1, 1, 0);
    EXPECT_EQ(Stored(), "131104");
    // The release's own ReleaseCapture comes back as a capture change: nothing more happens.
    System().values.clear();
    OnPickCaptureLost();
    EXPECT_EQ(Value(kPropPicture), nullptr);
}

TEST_F(TargetTest, HideAndShowKeepPlaceAndSizeAndSwitchTheControls) {
    Pick(kA);
    HideTarget();
    EXPECT_TRUE(
        Logged("SetWindowPos 65552 after 0 100,50 300x200 SWP_HIDEWINDOW|SWP_ASYNCWINDOWPOS"));
    EXPECT_FALSE(Visible(kA));
    EXPECT_EQ(Prop(kTitleBox, kPropDisabled), 1);
    EXPECT_EQ(Prop(kHideButton, kPropDisabled), 1);
    ShowTarget();
    EXPECT_TRUE(
        Logged("SetWindowPos 65552 after 0 100,50 300x200 SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS"));
    EXPECT_TRUE(Visible(kA));
    EXPECT_EQ(Prop(kTitleBox, kPropDisabled), 0);
    EXPECT_EQ(Prop(kHideButton, kPropDisabled), 0);
}

// The mark goes on before the hide and comes off with every way of showing again.
TEST_F(TargetTest, AHiddenWindowCarriesTheMarkUntilItIsShown) {
    for (const auto& c : kWaysOfShowing) {
        Pick(kA);
        System().log.clear();
        HideTarget();
        ASSERT_GE(System().log.size(), 3u) << c.how;
        EXPECT_EQ(System().log[0], "Mark 65552") << c.how << ": marked before it goes";
        EXPECT_EQ(System().log[1], "GetWindowRect 65552") << c.how;
        EXPECT_EQ(System().log[2].rfind("SetWindowPos 65552", 0), 0u) << c.how;
        EXPECT_TRUE(System().windows[kA].marked) << c.how;
        c.show();
        EXPECT_TRUE(Visible(kA)) << c.how;
        EXPECT_FALSE(System().windows[kA].marked) << c.how << " left the mark";
    }
}

// A child's place counts from its parent's client area's left edge, or from
// its right edge in a mirrored (right-to-left) layout, which children inherit.
TEST_F(TargetTest, AChildOfAnotherProgramKeepsItsPlaceInItsParent) {
    constexpr WindowHandle kGroup = 0x40040, kChild = 0x50050;
    const struct {
        const char* layout;
        bool mirroredA, mirroredGroup;
        WindowHandle parent;
        std::string hide; // SetWindowPos's place and size
    } cases[] = {
        {"plain parent", false, false, kA, "30,30 50x20"},
        {"mirrored parent", false, true, kGroup, "180,10 50x20"},
        {"mirrored grandparent", true, false, kGroup, "180,10 50x20"},
        {"plain grandparent and parent", false, false, kGroup, "10,10 50x20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        System().windows[kA].mirrored = c.mirroredA;
        System().windows[kGroup] = {120, 70, 360, 200, u"Group", true, kA};
        System().windows[kGroup].mirrored = c.mirroredGroup;
        System().windows[kChild] = {130, 80, 180, 100, u"OK", true, c.parent};
        Pick(kChild);
        System().log.clear();
        HideTarget();
        // In its place among its siblings too: their Z order is the Tab order.
        EXPECT_TRUE(Logged("SetWindowPos 327760 after 0 " + c.hide +
                           " SWP_NOZORDER|SWP_HIDEWINDOW|SWP_ASYNCWINDOWPOS"));
        EXPECT_FALSE(Visible(kChild));
        EXPECT_TRUE(Visible(kA)) << "only the child is hidden";
        System().log.clear();
        ShowTarget();
        EXPECT_TRUE(Logged("SetWindowPos 327760 after 0 " + c.hide +
                           " SWP_NOZORDER|SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS"));
        for (int cycle = 0; cycle < 3; ++cycle) {
            HideTarget();
            ShowTarget();
        }
        const FakeWindow& child = System().windows[kChild];
        EXPECT_TRUE(child.visible);
        EXPECT_TRUE(child.left == 130 && child.top == 80 && child.right == 180 &&
                    child.bottom == 100)
            << "at (" << child.left << "," << child.top << ")-(" << child.right << ","
            << child.bottom << ")";
    }
}

// F1 and F2 take from the pick whether the target is a child, and ask after
// their request: a window put into another since, or taken out of one, is
// placed again where it is and ends as the key meant.
TEST_F(TargetTest, AWindowMadeAChildOrTopLevelSinceThePickKeepsItsPlace) {
    constexpr WindowHandle kGroup = 0x40040, kMoved = 0x50050;
    const struct {
        const char* how;
        WindowHandle parentAtPick, parentAtKey;
    } cases[] = {
        {"made a child since the pick", 0, kGroup},
        {"made top-level since the pick", kGroup, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        System().windows[kGroup] = {120, 70, 360, 200, u"Group"};
        System().windows[kMoved] = {130, 80, 180, 100, u"Moved", true, c.parentAtPick};
        Pick(kMoved);
        System().windows[kMoved].parent = c.parentAtKey;
        for (int cycle = 0; cycle < 2; ++cycle) {
            HideTarget();
            EXPECT_FALSE(Visible(kMoved));
            ShowTarget();
            EXPECT_TRUE(Visible(kMoved));
            const FakeWindow& w = System().windows[kMoved];
            EXPECT_TRUE(w.left == 130 && w.top == 80 && w.right == 180 && w.bottom == 100)
                << "cycle " << cycle << " at (" << w.left << "," << w.top << ")-(" << w.right << ","
                << w.bottom << ")";
        }
    }
}

TEST_F(TargetTest, NothingPickedShowsTheMessageWithTopmostOffWhileItIsOpen) {
    HideTarget();
    const std::vector<std::string> expected = {
        "Write " + std::to_string(kWindowRecordId) + " 29 0",
        "MessageBox 没有指定窗口 / 信息：",
        "Write " + std::to_string(kWindowRecordId) + " 29 1",
    };
    EXPECT_EQ(System().log, expected);
    System().log.clear();
    ShowTarget(); // no test, no message: no window changes and the controls are enabled
    EXPECT_TRUE(std::none_of(System().log.begin(), System().log.end(), [](const std::string& line) {
        return line.rfind("SetWindowPos", 0) == 0;
    }));
    EXPECT_EQ(Prop(kHideButton, kPropDisabled), 0);
    EXPECT_TRUE(Visible(kA));
}

TEST_F(TargetTest, ClosingShowsEveryWindowTheToolHid) {
    Pick(kA);
    HideTarget();
    Pick(kB); // a new pick while A is hidden
    HideTarget();
    EXPECT_EQ(RememberedHidden(), 2);
    OnMainWindowClosing();
    EXPECT_TRUE(Visible(kA));
    EXPECT_TRUE(Visible(kB));
    EXPECT_FALSE(System().windows[kA].marked);
    EXPECT_FALSE(System().windows[kB].marked);
    EXPECT_EQ(System().windows[kA].left, 100);
    EXPECT_EQ(System().windows[kA].right, 400);
    EXPECT_EQ(RememberedHidden(), 0);
}

TEST_F(TargetTest, WindowsShownAgainOrGoneAreLeftAlone) {
    Pick(kA);
    HideTarget();
    ShowTarget();
    EXPECT_FALSE(IsRememberedHidden(kA));
    Pick(kB);
    HideTarget();
    System().windows.erase(kB); // its program ended
    Pick(kA);
    System().log.clear();
    OnMainWindowClosing();
    EXPECT_FALSE(
        Logged("SetWindowPos 131104 after 0 10,20 20x20 SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS"));
    EXPECT_FALSE(IsRememberedHidden(kB));
}

TEST_F(TargetTest, TheEmergencyCallbackShowsTheHiddenWindows) {
    Pick(kA);
    HideTarget();
    Pick(kB);
    HideTarget();
    ASSERT_NE(System().emergency, nullptr);
    System().emergency();
    EXPECT_TRUE(Visible(kA));
    EXPECT_TRUE(Visible(kB));
}

// The outline shows what a release would pick, follows the pointer, and goes
// with every way a pick ends; outside a pick it never shows.
TEST_F(TargetTest, TheOutlineFollowsThePickAndGoesWithItsEnd) {
    const struct {
        const char* how;
        void (*end)();
        const char* last;
    } ends[] = {
        {"the release", [] { OnPickRelease(1, 1, 0); }, "ReleaseOutline"},
        {"a lost capture", OnPickCaptureLost, "ReleaseOutline"},
        {"closing the tool", OnMainWindowClosing, "ReleaseOutline"},
    };
    System().underPointer = kA;
    OnPickMove(1, 1, 0); // no pick in progress
    EXPECT_EQ(System().outlined, 0u);
    for (const auto& e : ends) {
        System().log.clear();
        OnPickPress(1, 1, 0);
        for (WindowHandle under : {kA, kA, kB, WindowHandle{0}, kA}) {
            System().underPointer = under;
            OnPickMove(1, 1, 0);
            EXPECT_EQ(System().outlined, under) << e.how;
        }
        e.end();
        EXPECT_EQ(System().outlined, 0u) << e.how;
        std::vector<std::string> outlines;
        for (const std::string& line : System().log) {
            if (line.rfind("Outline ", 0) == 0 || line == "ReleaseOutline") {
                outlines.push_back(line);
            }
        }
        const std::vector<std::string> expected = {"Outline 65552", "Outline 131104", "Outline 0",
                                                   "Outline 65552", e.last};
        EXPECT_EQ(outlines, expected) << e.how;
    }
}

// The outline lies on the window's visible frame at every display scale. DWM
// gives that frame in physical pixels; a tool the system scales (not DPI-aware)
// reads the window's rectangle in its own, smaller pixels. Here the window is
// at physical (600,300)-(1500,900) and DWM leaves out invisible resize borders
// of 7 pixels at 96 DPI (left, right, bottom), as Windows 10 and 11 draw them.
TEST_F(TargetTest, TheOutlineLiesOnTheVisibleFrameAtEveryScale) {
    constexpr WindowHandle kTop = 0x70070;
    const TargetRectangle physical = {600, 300, 1500, 900};
    const struct {
        const char* how;
        TargetRectangle window; // as the tool reads it
        bool dwmAnswers;
        TargetRectangle dwm;      // physical pixels
        TargetRectangle expected; // the tool's pixels
    } cases[] = {
        {"100 %", {600, 300, 1500, 900}, true, {607, 300, 1493, 893}, {607, 300, 1493, 893}},
        {"125 %, tool scaled",
         {480, 240, 1200, 720},
         true,
         {609, 300, 1491, 891},
         {487, 240, 1193, 713}},
        {"150 %, tool scaled",
         {400, 200, 1000, 600},
         true,
         {611, 300, 1489, 889},
         {407, 200, 993, 593}},
        {"200 %, tool scaled",
         {300, 150, 750, 450},
         true,
         {614, 300, 1486, 886},
         {307, 150, 743, 443}},
        {"150 %, tool aware",
         {600, 300, 1500, 900},
         true,
         {611, 300, 1489, 889},
         {611, 300, 1489, 889}},
        {"200 %, tool aware",
         {600, 300, 1500, 900},
         true,
         {614, 300, 1486, 886},
         {614, 300, 1486, 886}},
        // Wine's DWM answers the whole window rectangle, in physical pixels.
        {"150 %, frame is the window",
         {400, 200, 1000, 600},
         true,
         {600, 300, 1500, 900},
         {400, 200, 1000, 600}},
        {"no DWM (XP, a child)", {400, 200, 1000, 600}, false, {0, 0, 0, 0}, {400, 200, 1000, 600}},
        {"a frame outside the window",
         {400, 200, 1000, 600},
         true,
         {100, 100, 1600, 950},
         {400, 200, 1000, 600}},
        {"an empty frame",
         {400, 200, 1000, 600},
         true,
         {700, 400, 700, 400},
         {400, 200, 1000, 600}},
    };
    for (const auto& c : cases) {
        FakeWindow w;
        w.left = c.window.left;
        w.top = c.window.top;
        w.right = c.window.right;
        w.bottom = c.window.bottom;
        w.physical = physical;
        w.hasVisibleFrame = c.dwmAnswers;
        w.visibleFrame = c.dwm;
        System().windows[kTop] = w;
        OnPickPress(1, 1, 0);
        System().underPointer = kTop;
        OnPickMove(1, 1, 0);
        const TargetRectangle& at = System().outlineAt;
        EXPECT_EQ(System().outlined, kTop) << c.how;
        EXPECT_TRUE(at.left == c.expected.left && at.top == c.expected.top &&
                    at.right == c.expected.right && at.bottom == c.expected.bottom)
            << c.how << ": outline at (" << at.left << "," << at.top << ")-(" << at.right << ","
            << at.bottom << "), frame at (" << c.expected.left << "," << c.expected.top << ")-("
            << c.expected.right << "," << c.expected.bottom << ")";
        OnPickRelease(1, 1, 0);
    }
}

// Shift takes the top-level window that holds the control under the pointer.
TEST_F(TargetTest, ShiftPicksTheWholeWindow) {
    constexpr WindowHandle kButton = 0x50050, kInner = 0x60060;
    System().windows[kButton] = {130, 80, 180, 100, u"OK", true, kA};
    System().windows[kInner] = {140, 85, 150, 95, u"", true, kButton};
    const struct {
        WindowHandle under;
        int32_t keys;
        std::string stored, shown;
    } cases[] = {
        {kButton, 0, "327760", "OK"},
        {kButton, kModShift, "65552", "Window A"},
        {kInner, kModShift | kModControl, "65552", "Window A"},
        {kA, kModShift, "65552", "Window A"},
        {0, kModShift, "0", ""},
    };
    for (const auto& c : cases) {
        OnPickPress(1, 1, 0);
        System().underPointer = c.under;
        OnPickMove(1, 1, c.keys);
        EXPECT_EQ(System().outlined, static_cast<WindowHandle>(std::stoul(c.stored)))
            << "under " << c.under << " keys " << c.keys;
        OnPickRelease(1, 1, c.keys);
        EXPECT_EQ(Stored(), c.stored) << "under " << c.under << " keys " << c.keys;
        EXPECT_EQ(Caption(), c.shown) << "under " << c.under << " keys " << c.keys;
    }
}

// What a pick means by the shape of the window under the pointer: a store
// app's content is its frame's; the shell's desktop and the desktop window
// are no window, and F1 after them says so and greys nothing.
TEST_F(TargetTest, APickTakesTheWindowItsShapeMeans) {
    constexpr WindowHandle kFrame = 0x30030, kCore = 0x30031, kProgman = 0x40040,
                           kProgmanView = 0x40041, kProgmanList = 0x40042, kWorker = 0x50050,
                           kWorkerView = 0x50051, kWorkerList = 0x50052, kBareWorker = 0x60060,
                           kDesktop = 0x70070;
    const struct {
        WindowHandle window, parent;
        const char16_t* className;
    } layout[] = {
        {kFrame, 0, u"ApplicationFrameWindow"},
        {kCore, kFrame, u"Windows.UI.Core.CoreWindow"},
        {kProgman, 0, u"Progman"},
        {kProgmanView, kProgman, u"SHELLDLL_DefView"},
        {kProgmanList, kProgmanView, u"SysListView32"},
        {kWorker, 0, u"WorkerW"},
        {kWorkerView, kWorker, u"SHELLDLL_DefView"},
        {kWorkerList, kWorkerView, u"SysListView32"},
        {kBareWorker, 0, u"WorkerW"},
        {kDesktop, 0, u"#32769"},
    };
    for (const auto& w : layout) {
        System().windows[w.window] = {0,    0,       100, 100, u"T" + std::u16string(w.className),
                                      true, w.parent};
        System().windows[w.window].className = w.className;
    }
    System().windows[kCore].process = 2000; // the app's own process, not the frame host
    const struct {
        const char* what;
        WindowHandle under, meant;
    } cases[] = {
        {"a store app's content", kCore, kFrame},
        {"a store app's frame", kFrame, kFrame},
        {"the icons on Progman", kProgmanList, 0},
        {"Progman's view", kProgmanView, 0},
        {"the icons on a WorkerW", kWorkerList, 0},
        {"a WorkerW without the icons", kBareWorker, kBareWorker},
        {"the desktop window", kDesktop, 0},
        {"a window gone", 0x1234, 0},
    };
    for (const auto& c : cases) {
        for (int32_t keys : {0, kModShift}) {
            SCOPED_TRACE(std::string(c.what) + (keys != 0 ? ", Shift" : ""));
            OnPickPress(1, 1, 0);
            System().underPointer = c.under;
            OnPickMove(1, 1, keys);
            EXPECT_EQ(System().outlined, c.meant);
            OnPickRelease(1, 1, keys);
            EXPECT_EQ(Stored(), std::to_string(c.meant));
            const std::u16string name = c.meant != 0 ? System().windows[c.meant].className : u"";
            EXPECT_EQ(Caption(), c.meant != 0 ? "T" + std::string(name.begin(), name.end()) : "");
            System().log.clear();
            HideTarget();
            EXPECT_EQ(Logged("MessageBox 没有指定窗口 / 信息："), c.meant == 0);
            EXPECT_EQ(Prop(kTitleBox, kPropDisabled), c.meant != 0 ? 1 : 0);
            const auto under = System().windows.find(c.under);
            EXPECT_TRUE(c.meant != 0 || under == System().windows.end() || under->second.visible)
                << "what is no window stays";
            ShowTarget();
        }
    }
}

// Shift pressed or let go during the drag counts at once (the window layer
// raises a move for it) and at the release, whatever the last move saw.
TEST_F(TargetTest, ShiftCountsWhenItChanges) {
    constexpr WindowHandle kButton = 0x50050;
    System().windows[kButton] = {130, 80, 180, 100, u"OK", true, kA};
    System().underPointer = kButton;
    const struct {
        const char* how;
        int32_t moveKeys, changedKeys;
        std::string shown;
    } cases[] = {
        {"pressed", 0, kModShift, "Window A"},
        {"let go", kModShift, 0, "OK"},
    };
    for (const auto& c : cases) {
        OnPickPress(1, 1, 0);
        OnPickMove(1, 1, c.moveKeys);
        OnPickMove(1, 1, c.changedKeys); // the key's own event, with no move
        EXPECT_EQ(Caption(), c.shown) << "Shift " << c.how << ", during the drag";
        OnPickMove(1, 1, c.moveKeys);
        OnPickRelease(1, 1, c.changedKeys); // changed again before the release
        EXPECT_EQ(Caption(), c.shown) << "Shift " << c.how << ", at the release";
        EXPECT_EQ(System().outlined, 0u) << "Shift " << c.how;
    }
}

// However the drag ends, the outline and the capture go with it; the target is
// what the last move found, except for Esc, which keeps the one from before.
TEST_F(TargetTest, EveryEndOfADragLeavesNoOutlineNorCapture) {
    const struct {
        const char* how;
        void (*end)();
        std::string stored, shown;
    } ends[] = {
        {"release", [] { OnPickRelease(1, 1, 0); }, "131104", "Window B"},
        {"Esc", OnPickCancel, "65552", "Window A"},
        {"F3", ToggleToolWindow, "131104", "Window B"},
        {"F2", ShowTarget, "131104", "Window B"},
        {"capture lost",
         [] {
             System().capture = 0x70070; // another window took it
             OnPickCaptureLost();
         },
         "131104", "Window B"},
    };
    for (const auto& e : ends) {
        System().properties[{kWindowRecordId, kPropVisible}] = 1;
        Pick(kA);
        OnPickPress(1, 1, 0);
        System().underPointer = kB;
        OnPickMove(1, 1, 0);
        EXPECT_EQ(System().outlined, kB) << e.how;
        e.end();
        EXPECT_EQ(PickActive, 0) << e.how;
        EXPECT_EQ(System().outlined, 0u) << e.how;
        EXPECT_NE(System().capture, kPictureBoxHandle) << e.how;
        EXPECT_EQ(Value(kPropPicture), CrossHairCursor) << e.how;
        EXPECT_EQ(Stored(), e.stored) << e.how;
        EXPECT_EQ(Caption(), e.shown) << e.how;
        OnPickRelease(1, 1, 0); // the button's own release, after the end
        EXPECT_EQ(Stored(), e.stored) << e.how << ", then the release";
    }
}

// Esc puts back the target from before the press: nothing picked, a hidden
// window (which closing still shows), or no window at all.
TEST_F(TargetTest, EscKeepsTheTargetFromBeforeThePress) {
    const struct {
        const char* before;
        void (*make)();
        std::string stored, shown;
    } cases[] = {
        {"nothing picked", [] {}, "", ""},
        {"A hidden",
         [] {
             Pick(kA);
             HideTarget();
         },
         "65552", "Window A"},
        {"no window", [] { Pick(0); }, "0", ""},
    };
    for (const auto& c : cases) {
        c.make();
        OnPickPress(1, 1, 0);
        System().underPointer = kB;
        OnPickMove(1, 1, kModShift);
        OnPickCancel();
        EXPECT_EQ(Stored(), c.stored) << c.before;
        EXPECT_EQ(Caption(), c.shown) << c.before;
        OnMainWindowClosing();
        EXPECT_TRUE(Visible(kA)) << c.before << ": closing shows A";
        ShowTarget();
    }
}

// A quick click: the release is already queued when the press is handled.
TEST_F(TargetTest, AReleaseQueuedWithThePressLeavesNothingCaptured) {
    Pick(kA);
    System().onPendingEvents = [] { OnPickRelease(1, 1, 0); };
    OnPickPress(1, 1, 0);
    System().onPendingEvents = nullptr;
    EXPECT_EQ(PickActive, 0);
    EXPECT_EQ(System().capture, 0u);
    EXPECT_EQ(Stored(), "65552") << "a pick without a move keeps the target";
    HideTarget();
    EXPECT_FALSE(Visible(kA));
}

// F1 that would hide nothing says so and greys nothing; no title is read from 0.
TEST_F(TargetTest, F1WithNoWindowToHideSaysSo) {
    const struct {
        const char* what;
        void (*make)();
        const char* message;
    } cases[] = {
        {"no window at the point", [] { Pick(0); }, "没有指定窗口"},
        {"a window closed since",
         [] {
             Pick(kB);
             System().windows.erase(kB);
         },
         "选中的窗口已经关闭，请重新选取窗口。"},
    };
    for (const auto& c : cases) {
        c.make();
        EXPECT_FALSE(Logged("GetWindowText 0")) << c.what;
        System().log.clear();
        HideTarget();
        EXPECT_TRUE(Logged(std::string("MessageBox ") + c.message + " / 信息：")) << c.what;
        EXPECT_EQ(Prop(kTitleBox, kPropDisabled), 0) << c.what;
        EXPECT_EQ(Prop(kHideButton, kPropDisabled), 0) << c.what;
    }
}

class OwnedPopupTest : public TargetTest {
  protected:
    // A owns a dialog, which owns a palette of its own; A also owns a hidden
    // popup; B is a window of its own.
    static constexpr WindowHandle kDialog = 0x70070, kPalette = 0x80080, kHiddenPopup = 0x90090;
    void SetUp() override {
        TargetTest::SetUp();
        System().windows[kDialog] = {150, 100, 250, 180, u"Find"};
        System().windows[kDialog].owner = kA;
        System().windows[kPalette] = {420, 60, 480, 200, u"Tools"};
        System().windows[kPalette].owner = kDialog;
        System().windows[kHiddenPopup] = {0, 0, 10, 10, u"Hidden"};
        System().windows[kHiddenPopup].owner = kA;
        System().windows[kHiddenPopup].visible = false;
    }
    static int MarkIndex(WindowHandle w) {
        const auto& log = System().log;
        return static_cast<int>(std::find(log.begin(), log.end(), "Mark " + std::to_string(w)) -
                                log.begin());
    }
    static int HideIndex(WindowHandle w) {
        const auto& log = System().log;
        for (size_t k = 0; k < log.size(); ++k) {
            if (log[k].rfind("SetWindowPos " + std::to_string(w) + " ", 0) == 0) {
                return static_cast<int>(k);
            }
        }
        return static_cast<int>(log.size());
    }
};

TEST_F(OwnedPopupTest, ThePopupsOfTheTargetGoAndComeBackWithIt) {
    for (const auto& c : kWaysOfShowing) {
        Pick(kA);
        System().log.clear();
        HideTarget();
        for (WindowHandle w : {kA, kDialog, kPalette}) {
            EXPECT_FALSE(Visible(w)) << c.how << ": " << w << " hidden";
            EXPECT_TRUE(System().windows[w].marked) << c.how << ": " << w << " marked";
            EXPECT_LT(MarkIndex(w), HideIndex(w)) << c.how << ": " << w << " marked before it goes";
        }
        EXPECT_FALSE(System().windows[kHiddenPopup].marked) << c.how << ": a hidden popup";
        EXPECT_TRUE(Visible(kB)) << c.how;
        c.show();
        for (WindowHandle w : {kA, kDialog, kPalette}) {
            EXPECT_TRUE(Visible(w)) << c.how << ": " << w << " shown";
            EXPECT_FALSE(System().windows[w].marked) << c.how << ": " << w << " unmarked";
        }
        EXPECT_EQ(System().windows[kPalette].left, 420) << c.how << ": shown in place";
        EXPECT_FALSE(Visible(kHiddenPopup)) << c.how << ": the hidden popup stays hidden";
        EXPECT_EQ(RememberedHidden(), 0) << c.how;
    }
}

// What the target owns goes with it, at any depth; a child target goes alone.
// kApp stands for the hidden application window of a Delphi or Visual Basic 6
// program, which owns its main form (A), its other forms (kSecond) and boxes:
// a form it owns takes everything it owns, of its own process and hidden.
TEST_F(OwnedPopupTest, WhatTheTargetOwnsGoesWithItWhoeverOwnsIt) {
    constexpr WindowHandle kButton = 0x50050, kApp = 0x5000, kSecond = 0x60060;
    constexpr bool kHiddenApp = false, kShownApp = true;
    const struct {
        const char* layout;
        WindowHandle target, ownerOfA;
        bool appVisible;
        uint32_t appProcess;
        std::vector<WindowHandle> hidden, left;
    } cases[] = {
        {"an unowned window", kA, 0, kHiddenApp, 1000, {kA, kDialog, kPalette}, {kB, kSecond}},
        {"a form under a hidden application window",
         kA,
         kApp,
         kHiddenApp,
         1000,
         {kA, kDialog, kPalette, kSecond},
         {kB}},
        {"another form under it",
         kSecond,
         kApp,
         kHiddenApp,
         1000,
         {kSecond, kA, kDialog, kPalette},
         {kB}},
        {"a form under a shown window",
         kA,
         kApp,
         kShownApp,
         1000,
         {kA, kDialog, kPalette},
         {kB, kSecond, kApp}},
        {"a form under another program's hidden window",
         kA,
         kApp,
         kHiddenApp,
         3000,
         {kA, kDialog, kPalette},
         {kB, kSecond}},
        {"the middle of a chain of popups",
         kDialog,
         0,
         kHiddenApp,
         1000,
         {kDialog, kPalette},
         {kA, kB}},
        {"the last of a chain", kPalette, 0, kHiddenApp, 1000, {kPalette}, {kA, kDialog}},
        {"a child", kButton, 0, kHiddenApp, 1000, {kButton}, {kA, kDialog, kPalette}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        System().windows[kApp] = {0, 0, 0, 0, u"App"};
        System().windows[kApp].visible = c.appVisible;
        System().windows[kApp].process = c.appProcess;
        System().windows[kSecond] = {500, 60, 700, 200, u"Second form"};
        System().windows[kSecond].owner = kApp;
        System().windows[kA].owner = c.ownerOfA;
        System().windows[kButton] = {130, 80, 180, 100, u"OK", true, kA};
        Pick(c.target);
        HideTarget();
        for (WindowHandle w : c.hidden) {
            EXPECT_FALSE(Visible(w)) << w << " hidden";
            EXPECT_TRUE(System().windows[w].marked) << w << " marked";
        }
        for (WindowHandle w : c.left) {
            EXPECT_TRUE(Visible(w)) << w << " left on screen";
        }
        EXPECT_EQ(Visible(kApp), c.appVisible) << "the application window stays as it was";
        EXPECT_EQ(RememberedHidden(), static_cast<int32_t>(c.hidden.size()));
        ShowTarget();
        for (WindowHandle w : c.hidden) {
            EXPECT_TRUE(Visible(w)) << w << " shown";
            EXPECT_FALSE(System().windows[w].marked) << w << " unmarked";
        }
        EXPECT_EQ(Visible(kApp), c.appVisible);
        EXPECT_EQ(RememberedHidden(), 0);
    }
}

// No number of popups is too many: the room grows to what the system lists.
TEST_F(OwnedPopupTest, FortyPopupsAllGoAndComeBack) {
    constexpr WindowHandle kFirst = 0xB0000;
    constexpr int kPopups = 40;
    for (int k = 0; k < kPopups; ++k) {
        const WindowHandle w = kFirst + static_cast<WindowHandle>(k);
        System().windows[w] = {10 + k, 10 + k, 110 + k, 60 + k, u"Popup"};
        System().windows[w].owner = kA;
    }
    for (const auto& c : kWaysOfShowing) {
        SCOPED_TRACE(c.how);
        Pick(kA);
        HideTarget();
        int hidden = 0;
        for (int k = 0; k < kPopups; ++k) {
            hidden += Visible(kFirst + static_cast<WindowHandle>(k)) ? 0 : 1;
        }
        EXPECT_EQ(hidden, kPopups) << "popups hidden";
        EXPECT_EQ(RememberedHidden(), kPopups + 3) << "with A, the dialog and the palette";
        c.show();
        int shown = 0;
        for (int k = 0; k < kPopups; ++k) {
            const FakeWindow& w = System().windows[kFirst + static_cast<WindowHandle>(k)];
            shown += w.visible && !w.marked && w.left == 10 + k && w.bottom == 60 + k ? 1 : 0;
        }
        EXPECT_EQ(shown, kPopups) << "popups shown in place and unmarked";
    }
}

// F2 brings back the Z order (the fake's: the lowest handle on top) by
// showing the lowest first, and activates the window the user was working
// in; when none of them was, the target, as a show of the target alone does.
TEST_F(OwnedPopupTest, TheZOrderAndTheActiveWindowComeBack) {
    const std::string noActivate = "SWP_NOACTIVATE|SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS";
    const std::string activate = "SWP_SHOWWINDOW|SWP_ASYNCWINDOWPOS";
    const struct {
        const char* active;
        WindowHandle foreground, activated;
    } cases[] = {
        {"the dialog", kDialog, kDialog},
        {"the target", kA, kA},
        {"another program's window", kB, kA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        System().foreground = c.foreground;
        Pick(kA);
        HideTarget();
        System().log.clear();
        ShowTarget();
        std::vector<std::string> shows;
        for (const std::string& line : System().log) {
            if (line.rfind("SetWindowPos", 0) == 0) {
                shows.push_back(line);
            }
        }
        const auto flags = [&](WindowHandle w) { return w == c.activated ? activate : noActivate; };
        const std::vector<std::string> expected = {
            "SetWindowPos 65552 after 0 100,50 300x200 " + flags(kA),
            "SetWindowPos 524416 after 0 420,60 60x140 " + flags(kPalette),
            "SetWindowPos 458864 after 0 150,100 100x80 " + flags(kDialog),
        };
        EXPECT_EQ(shows, expected);
    }
}

// F2 shows what the last F1 on the target hid; a popup the user hid on its
// own before stays hidden until it is shown on its own, or the tool closes.
TEST_F(OwnedPopupTest, APopupHiddenOnItsOwnStaysHiddenAfterItsOwnersF2) {
    const struct {
        const char* then;
        void (*act)();
        bool dialogShown;
    } cases[] = {
        {"the owner's F2", ShowTarget, false},
        {"closing", OnMainWindowClosing, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        Pick(kDialog);
        HideTarget(); // the dialog and its palette
        Pick(kA);
        HideTarget();
        c.act();
        EXPECT_TRUE(Visible(kA));
        EXPECT_EQ(Visible(kDialog), c.dialogShown);
        EXPECT_EQ(Visible(kPalette), c.dialogShown);
        EXPECT_EQ(System().windows[kDialog].marked, !c.dialogShown);
        Pick(kDialog);
        ShowTarget();
        EXPECT_TRUE(Visible(kDialog) && Visible(kPalette)) << "shown by its own F2";
        EXPECT_EQ(RememberedHidden(), 0);
    }
}

// A popup hidden with its owner, then picked (its program showed it and the
// watch has not seen that yet): F2 shows it, and not what its owner's F1 hid.
TEST_F(OwnedPopupTest, F2OnAPopupHiddenWithItsOwnerShowsIt) {
    Pick(kA);
    HideTarget();
    Pick(kDialog);
    System().log.clear();
    ShowTarget();
    EXPECT_TRUE(Visible(kDialog));
    EXPECT_FALSE(Visible(kA));
    EXPECT_FALSE(Visible(kPalette)) << "hidden by the F1 on A";
    EXPECT_FALSE(IsRememberedHidden(kDialog));
    EXPECT_TRUE(std::none_of(System().log.begin(), System().log.end(), [](const std::string& l) {
        return l.rfind("MessageBox", 0) == 0;
    })) << "no refusal told";
}

// Owned by the target, or by the hidden application window above it.
TEST_F(OwnedPopupTest, APopupOpenedWhileTheTargetIsHiddenIsLeftAlone) {
    constexpr WindowHandle kApp = 0x5000;
    for (WindowHandle ownerOfA : {WindowHandle{0}, kApp}) {
        SCOPED_TRACE(ownerOfA == 0 ? "owned by the target" : "owned by the application window");
        System().windows[kApp] = {0, 0, 0, 0, u"App"};
        System().windows[kApp].visible = false;
        System().windows[kA].owner = ownerOfA;
        Pick(kA);
        HideTarget();
        constexpr WindowHandle kLater = 0xA00A0;
        System().windows[kLater] = {0, 0, 10, 10, u"Save?"};
        System().windows[kLater].owner = ownerOfA == 0 ? kA : kApp;
        HideTarget(); // F1 again while the target is hidden
        EXPECT_TRUE(Visible(kLater));
        EXPECT_FALSE(System().windows[kLater].marked);
        System().log.clear();
        ShowTarget();
        EXPECT_TRUE(Visible(kDialog));
        EXPECT_FALSE(Logged("GetWindowRect " + std::to_string(kLater)))
            << "not touched by the show";
        System().windows.erase(kLater);
    }
}

TEST_F(TargetTest, ToggleSwitchesVisibleAndTaskbarTogether) {
    const struct { int32_t visibleBefore, expected; } cases[] = {{1, 0}, {0, 1}};
    for (const auto& c : cases) {
        System().properties[{kWindowRecordId, kPropVisible}] = c.visibleBefore;
        ToggleToolWindow();
        EXPECT_EQ(Prop(kWindowRecordId, kPropVisible), c.expected);
        EXPECT_EQ(Prop(kWindowRecordId, kPropShowInTaskbar), c.expected);
    }
}

} // namespace
