/*
 * Checks the main window's definition table against the rules that the rest of the program relies
 * on. The rules are that controls fit inside the window and never overlap, that ids are unique,
 * that colours stay readable, that each event binding has exactly one handler of the right kind,
 * and that the window menu's items and their mnemonics are valid. The table comes from
 * FindWindowDefinition, and bindings and menu items are looked up with FindBinding and
 * FindMenuItem. MulDivRounded, ScaleForDpi and ScaleBoxForDpi are checked with worked cases at 96,
 * 120, 144 and 192 dpi.
 */
#include "app/runtime.h"
#include "ui/dpi_scale.h"
#include "ui/window_definition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Returns the main window's definition, recording a failure if it is absent; every test below
// reads it through here.
const WindowDefinition& Main() {
    const WindowDefinition* d = FindWindowDefinition(kMainWindowId);
    EXPECT_NE(d, nullptr);
    return *d;
}

// Searches the controls by record id. On a miss it records a failure and still returns the first
// row, so the calling test can go on and report its other checks.
const ControlRow& Row(int32_t recordId) {
    const WindowDefinition& d = Main();
    for (int k = 0; k < d.controlCount; ++k) {
        if (d.controls[k].recordId == recordId) {
            return d.controls[k];
        }
    }
    ADD_FAILURE() << "no control " << recordId;
    return d.controls[0];
}

TEST(WindowDefinition, OnlyTheMainWindowIsDefined) {
    // A fixed literal id must resolve, while 0 and the id just past the main one must not.
    EXPECT_NE(FindWindowDefinition(1375797249), nullptr);
    EXPECT_EQ(FindWindowDefinition(0), nullptr);
    EXPECT_EQ(FindWindowDefinition(kMainWindowId + 1), nullptr);
}

// Each control can be seen whole: it lies inside the window's client area.
TEST(WindowDefinition, EveryControlLiesInsideTheClientArea) {
    const WindowDefinition& d = Main();
    ASSERT_GT(d.controlCount, 0);
    for (int k = 0; k < d.controlCount; ++k) {
        const ControlRow& c = d.controls[k];
        // The left and top edges must be at least zero and the far edges at most the window's
        // width and height. A zero width or height also fails.
        const bool inside = c.width > 0 && c.height > 0 && c.left >= 0 && c.top >= 0 &&
                            c.left + c.width <= d.window->width &&
                            c.top + c.height <= d.window->height;
        EXPECT_TRUE(inside) << c.name << " at " << c.left << "," << c.top << " " << c.width << "x"
                            << c.height << " in " << d.window->width << "x" << d.window->height;
    }
}

// Events find their control by record id, other programs by child id: no id
// stands for two things, and each control the program names is there.
TEST(WindowDefinition, IdsAreUnique) {
    const WindowDefinition& d = Main();
    // Each unordered pair is compared once, because b starts after a. A child id of 0 counts as
    // missing.
    for (int a = 0; a < d.controlCount; ++a) {
        const ControlRow& p = d.controls[a];
        EXPECT_NE(p.recordId, d.window->recordId) << p.name;
        EXPECT_NE(p.childId, 0) << p.name;
        for (int b = a + 1; b < d.controlCount; ++b) {
            const ControlRow& q = d.controls[b];
            EXPECT_NE(p.recordId, q.recordId) << p.name << " and " << q.name;
            EXPECT_NE(p.childId, q.childId) << p.name << " and " << q.name;
        }
        for (int m = 0; m < d.menuItemCount; ++m) {
            EXPECT_NE(p.recordId, d.menuItems[m].recordId) << p.name;
        }
    }
    // Ties each named record constant to its child constant, so the pairing the program uses
    // matches the table.
    const struct {
        int32_t recordId;
        int16_t childId;
    } named[] = {
        {kCrossHairBox, kChildCrossHairBox}, {kHotkeyReceiver, kChildHotkeyReceiver},
        {kTitleBox, kChildTitleBox},         {kHideButton, kChildHideButton},
        {kShowButton, kChildShowButton},     {kHideToolButton, kChildHideToolButton},
    };
    for (const auto& n : named) {
        EXPECT_EQ(Row(n.recordId).childId, n.childId) << "record " << n.recordId;
    }
}

TEST(WindowDefinition, NoTwoControlsOverlap) {
    const WindowDefinition& d = Main();
    for (int a = 0; a < d.controlCount; ++a) {
        for (int b = a + 1; b < d.controlCount; ++b) {
            const ControlRow& p = d.controls[a];
            const ControlRow& q = d.controls[b];
            // Two boxes are apart when one ends at or before the other starts on either axis, so
            // boxes whose edges touch still pass.
            const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left ||
                               p.top + p.height <= q.top || q.top + q.height <= p.top;
            EXPECT_TRUE(apart) << p.name << " overlaps " << q.name;
        }
    }
}

// Every text can be read on its background; the title is the program's.
TEST(WindowDefinition, WindowAndColours) {
    const WindowDefinition& d = Main();
    const WindowRow& w = *d.window;
    EXPECT_EQ(w.windowId, kMainWindowId);
    EXPECT_EQ(std::wcscmp(w.caption, kProgramTitle), 0);
    EXPECT_FALSE(w.maximiseBox) << "the controls have fixed places";
    const ButtonColours& c = *d.buttonColours;
    EXPECT_NE(c.normalText, c.normalBack);
    EXPECT_NE(c.hotText, c.hotBack);
    EXPECT_NE(c.focusText, c.focusBack);
    EXPECT_NE(c.normalBack, c.hotBack) << "a hot button looks hot";
    for (int k = 0; k < d.controlCount; ++k) {
        const ControlRow& row = d.controls[k];
        // Owner-drawn buttons are skipped here because their colours are checked through the
        // shared button colours above.
        if (row.kind != ControlKind::OwnerDrawButton) {
            EXPECT_NE(row.textColour, row.backColour) << row.name;
        }
        EXPECT_NE(row.caption, nullptr) << row.name;
        // Exactly the owner-drawn buttons are tab stops, and every other kind must not be one.
        EXPECT_EQ(row.tabStop, row.kind == ControlKind::OwnerDrawButton) << row.name;
    }
}

// These three events take the mouse handler; every other event takes a plain or feedback handler.
bool IsMouseEvent(EventKind event) {
    return event == EventKind::LeftButtonDown || event == EventKind::LeftButtonUp ||
           event == EventKind::MouseMove;
}

// Each binding names a record that exists and exactly one handler, of the
// kind its event calls; no event is bound twice.
TEST(WindowDefinition, EveryBindingRunsAHandlerOfItsKind) {
    const WindowDefinition& d = Main();
    for (int k = 0; k < d.bindingCount; ++k) {
        const EventBinding& b = d.bindings[k];
        const int event = static_cast<int>(b.event);
        // The record is known if it is the window, any control or any menu item.
        bool known = b.recordId == d.window->recordId;
        for (int c = 0; c < d.controlCount; ++c) {
            known = known || b.recordId == d.controls[c].recordId;
        }
        for (int m = 0; m < d.menuItemCount; ++m) {
            known = known || b.recordId == d.menuItems[m].recordId;
        }
        EXPECT_TRUE(known) << "binding " << k << ": no record " << b.recordId;
        const bool mouse = b.mouse != nullptr;
        const bool feedback = b.feedback != nullptr;
        // The bools add as 0 or 1, so a sum of exactly 1 means a single handler pointer is set.
        EXPECT_EQ((b.plain != nullptr) + mouse + feedback, 1)
            << "binding " << k << " event " << event;
        EXPECT_EQ(mouse, IsMouseEvent(b.event)) << "binding " << k << " event " << event;
        EXPECT_EQ(feedback, b.event == EventKind::Feedback) << "binding " << k;
        // FindBinding must return this very binding, so no earlier binding has the same record and
        // event.
        EXPECT_EQ(FindBinding(d, b.recordId, b.event), &b) << "binding " << k << " bound twice";
    }
    // What the user can do, and what the system asks, each runs something.
    const struct {
        int32_t recordId;
        EventKind event;
    } handled[] = {
        {kWindowRecordId, EventKind::Loading},
        {kWindowRecordId, EventKind::Created},
        {kWindowRecordId, EventKind::WillBeDestroyed},
        {kWindowRecordId, EventKind::SessionEnds},
        {kWindowRecordId, EventKind::SessionQueried},
        {kHideButton, EventKind::Clicked},
        {kShowButton, EventKind::Clicked},
        {kHideToolButton, EventKind::Clicked},
        {kHotkeyReceiver, EventKind::Feedback},
        {kCrossHairBox, EventKind::LeftButtonDown},
        {kCrossHairBox, EventKind::LeftButtonUp},
        {kCrossHairBox, EventKind::MouseMove},
        {kCrossHairBox, EventKind::CaptureLost},
        {kCrossHairBox, EventKind::DragCancelled},
        {kChooseKeysItem, EventKind::Clicked},
    };
    for (const auto& h : handled) {
        EXPECT_NE(FindBinding(d, h.recordId, h.event), nullptr)
            << "record " << h.recordId << " event " << static_cast<int>(h.event);
    }
    // The process may end without the window being destroyed: the same clean-up.
    const EventBinding* destroyed = FindBinding(d, kWindowRecordId, EventKind::WillBeDestroyed);
    const EventBinding* ends = FindBinding(d, kWindowRecordId, EventKind::SessionEnds);
    // Both bindings must exist before their handlers are compared, and they must share one plain
    // handler.
    ASSERT_TRUE(destroyed != nullptr && ends != nullptr);
    EXPECT_EQ(destroyed->plain, ends->plain);
    // The window itself takes no left-button press, and the title box takes no click.
    EXPECT_EQ(FindBinding(d, kWindowRecordId, EventKind::LeftButtonDown), nullptr);
    EXPECT_EQ(FindBinding(d, kTitleBox, EventKind::Clicked), nullptr);
}

// The window menu's own items: commands the system leaves to programs (below
// 0xF000, low four bits clear, as WM_SYSCOMMAND masks them), their bindings,
// and mnemonics that none of the system's items (R, M, S, N, X, C) or each
// other's take.
TEST(WindowDefinition, TheWindowMenuItems) {
    const WindowDefinition& d = Main();
    const struct {
        uint16_t command;
        const wchar_t* caption;
        int32_t recordId;
        bool checkItem;
    } cases[] = {
        {kShowAllCommand, L"显示全部隐藏的窗口(&A)", kShowAllItem, false},
        {kChooseKeysCommand, L"选择按键(&K)…", kChooseKeysItem, false},
        {kStartWithWindowsCommand, L"开机时启动(&B)", kStartWithWindowsItem, true},
    };
    // The table must hold exactly these three items, so no item can be added without a case here.
    ASSERT_EQ(d.menuItemCount, static_cast<int>(sizeof cases / sizeof cases[0]));
    // These are the system items' mnemonics. Each case's mnemonic is appended after it is checked,
    // so later items cannot reuse it.
    std::wstring mnemonics = L"RMSNXC";
    for (const auto& c : cases) {
        const MenuItemRow* item = FindMenuItem(d, c.command);
        ASSERT_NE(item, nullptr) << c.command;
        // Commands stay below the system range and keep their low four bits clear, because
        // WM_SYSCOMMAND masks those bits.
        EXPECT_LT(item->command, 0xF000);
        EXPECT_EQ(item->command & 0xF, 0);
        EXPECT_EQ(std::wcscmp(item->caption, c.caption), 0) << c.command;
        EXPECT_EQ(item->recordId, c.recordId);
        EXPECT_EQ(item->checkItem, c.checkItem) << c.command;
        const EventBinding* clicked = FindBinding(d, c.recordId, EventKind::Clicked);
        EXPECT_TRUE(clicked != nullptr && clicked->plain != nullptr) << c.command;
        // A check item reads its state each time the menu opens.
        const EventBinding* opening = FindBinding(d, c.recordId, EventKind::MenuOpening);
        // Only check items bind MenuOpening, and unchecked items must bind nothing there.
        EXPECT_EQ(opening != nullptr && opening->plain != nullptr, c.checkItem) << c.command;
        // The mnemonic is the character after the first '&'. For example, "(&K)" gives K, which
        // must not appear in "RMSNXCA".
        const wchar_t* amp = std::wcschr(item->caption, L'&');
        ASSERT_NE(amp, nullptr) << c.command;
        EXPECT_EQ(mnemonics.find(amp[1]), std::wstring::npos)
            << c.command << ": the mnemonic is taken already";
        mnemonics += amp[1];
    }
    EXPECT_EQ(FindMenuItem(d, 0xF060), nullptr) << "SC_CLOSE stays the system's";
}

// Halves go away from zero on either side, as the system's MulDiv has them.
TEST(WindowDefinition, ScalingRoundsHalvesAwayFromZero) {
    // For example, 1*144/96 = 1.5 rounds to 2 and -1.5 rounds to -2. 3*1/2 = 1.5 gives 2, and
    // 5*2/3 = 3.33 gives 3. 100000*100000 = 1e10 overflows 32 bits, yet 1e10/7 = 1428571428.57
    // must still come out as 1428571429.
    const struct {
        int32_t a, b, c, rounded;
    } cases[] = {
        {1, 144, 96, 2},   {-1, 144, 96, -2}, {1, 120, 96, 1},
        {-1, 120, 96, -1}, {3, 1, 2, 2},      {-3, 1, 2, -2},
        {5, 2, 3, 3},      {0, 7, 3, 0},      {100000, 100000, 7, 1428571429},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDivRounded(c.a, c.b, c.c), c.rounded) << c.a << "*" << c.b << "/" << c.c;
    }
}

// At each display scale the controls keep their order and gaps: each box goes
// by its edges, so rounding never makes two neighbours touch or overlap.
TEST(WindowDefinition, ControlsScaleByTheirEdges) {
    const struct {
        int dpi;
        int windowWidth, windowHeight;
        ScaledBox button2;
    } scales[] = {
        {96, 254, 134, {90, 51, 73, 40}},
        {120, 318, 168, {113, 64, 91, 50}},
        {144, 381, 201, {135, 77, 110, 60}},
        {192, 508, 268, {180, 102, 146, 80}},
    };
    const WindowDefinition& d = Main();
    for (const auto& s : scales) {
        EXPECT_EQ(ScaleForDpi(d.window->width, s.dpi), s.windowWidth) << s.dpi;
        EXPECT_EQ(ScaleForDpi(d.window->height, s.dpi), s.windowHeight) << s.dpi;
        // The button's edges scale on their own. At 120 dpi the left edge 90 → 112.5 → 113 and the
        // right edge 163 → 203.75 → 204, giving a width of 91. The top edge 51 → 64 and the bottom
        // edge 91 → 114 give a height of 50.
        const ControlRow& b2 = Row(kShowButton);
        const ScaledBox got = ScaleBoxForDpi(b2.left, b2.top, b2.width, b2.height, s.dpi);
        EXPECT_TRUE(got.left == s.button2.left && got.top == s.button2.top &&
                    got.width == s.button2.width && got.height == s.button2.height)
            << s.dpi << " dpi: " << got.left << "," << got.top << " " << got.width << "x"
            << got.height;
        for (int k = 1; k < d.controlCount; ++k) {
            const ControlRow& a = d.controls[k - 1];
            const ControlRow& b = d.controls[k];
            // Only consecutive rows on the same top line, where the first ends at or before the
            // second begins, are compared.
            if (a.top != b.top || a.left + a.width > b.left) {
                continue; // not neighbours in one row
            }
            const ScaledBox sa = ScaleBoxForDpi(a.left, a.top, a.width, a.height, s.dpi);
            const ScaledBox sb = ScaleBoxForDpi(b.left, b.top, b.width, b.height, s.dpi);
            const int gap = b.left - (a.left + a.width);
            const int scaledGap = sb.left - (sa.left + sa.width);
            // The scaled gap may grow but must never shrink below the unscaled one, so neighbours
            // cannot come to touch or overlap.
            EXPECT_GE(scaledGap, gap) << a.name << " | " << b.name << " at " << s.dpi;
        }
    }
}

} // namespace
