#include "hotkeys/hotkey_actions.h"
#include "hotkeys/hotkey_handlers.h"
#include "hotkeys/key_presses.h"
#include "tests/host/handler_fixture.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

class HotkeyTest : public HandlerTest {
  protected:
    static std::vector<int32_t> Ids() {
        return {Element<int32_t>(HotkeyIds, 1), Element<int32_t>(HotkeyIds, 2),
                Element<int32_t>(HotkeyIds, 3)};
    }
    static int32_t Visible() { return System().properties[{kWindowRecordId, kPropVisible}]; }
};

TEST_F(HotkeyTest, CreatedRegistersF1ToF3AndCopiesTheActionTable) {
    const void* before = HotkeyActions;
    OnMainWindowCreated();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{33001, 33002, 33003}));
    const std::string owner = std::to_string(kWindowRecordId & 0xFFFF);
    const std::string label = std::to_string(kHotkeyReceiver & 0xFFFF);
    const std::vector<std::string> expected = {owner + " " + label + " 0 112",
                                               owner + " " + label + " 0 113",
                                               owner + " " + label + " 0 114"};
    EXPECT_EQ(System().registrations, expected);
    EXPECT_NE(static_cast<const void*>(HotkeyActions), before);
    EXPECT_NE(static_cast<const void*>(HotkeyActions), static_cast<const void*>(HotkeyActionTable));
    EXPECT_EQ(std::memcmp(HotkeyActions, HotkeyActionTable, 8 + kActionCount * sizeof(Subroutine)),
              0);
    ASSERT_FALSE(Host().freed.empty());
    EXPECT_EQ(Host().freed.back(), before) << "the old block of HotkeyActions is released";
}

// Each row is an action of its own: a default key the tool takes and no other
// action has, its own name, stored value and handler; the table the keys run
// holds the rows' handlers in order, and an action's button (when it has one)
// is a button of the window whose click runs the same handler.
TEST(HotkeyActions, EachRowIsAnActionOfItsOwnAndItsButtonRunsIt) {
    const WindowDefinition& d = *FindWindowDefinition(kMainWindowId);
    const ArrayCount table = ArrayCountAndData(HotkeyActionTable);
    ASSERT_EQ(table.count, kActionCount) << "handlers in the table";
    const auto* handlers = reinterpret_cast<const Subroutine*>(table.data);
    ChosenKey defaults[kActionCount];
    for (int k = 0; k < kActionCount; ++k) {
        const HotkeyAction& a = kHotkeyActions[k];
        defaults[k] = a.defaultKey;
        EXPECT_NE(a.run, nullptr) << "action " << k;
        EXPECT_EQ(handlers[k], a.run) << "action " << k << ": the table's handler";
        EXPECT_NE(*a.name, '\0') << "action " << k;
        EXPECT_NE(*a.valueName, L'\0') << a.name;
        for (int j = 0; j < k; ++j) {
            const HotkeyAction& b = kHotkeyActions[j];
            EXPECT_STRNE(a.name, b.name) << "actions " << j << " and " << k;
            EXPECT_NE(std::wcscmp(a.valueName, b.valueName), 0) << a.name << " and " << b.name;
            EXPECT_NE(a.run, b.run) << a.name << " and " << b.name;
            EXPECT_TRUE(a.button == 0 || a.button != b.button) << a.name << " and " << b.name;
        }
        if (a.button == 0) {
            continue;
        }
        const ControlRow* row =
            std::find_if(d.controls, d.controls + d.controlCount,
                         [&](const ControlRow& r) { return r.recordId == a.button; });
        ASSERT_NE(row, d.controls + d.controlCount) << a.name << ": no control " << a.button;
        EXPECT_EQ(row->kind, ControlKind::OwnerDrawButton) << a.name << ": " << row->name;
        const EventBinding* click = FindBinding(d, a.button, EventKind::Clicked);
        EXPECT_TRUE(click != nullptr && click->plain == a.run)
            << a.name << ": " << row->name << (click ? " runs another handler" : " runs nothing");
    }
    const ChoiceRefusal refusal = RefusalOfChoice(defaults);
    EXPECT_TRUE(refusal.why == KeyRefusal::None)
        << "the defaults, at " << kHotkeyActions[refusal.action].name << ": refusal "
        << static_cast<int>(refusal.why);
}

TEST_F(HotkeyTest, EachIdRunsItsActionAndOthersNothing) {
    System().refusedKeys = {0x70}; // F1 is held by another program
    OnMainWindowCreated();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 33002, 33003}));
    const struct {
        int32_t id;
        int32_t visibleAfter; // F3's action flips the tool's visibility
        size_t messageBoxes;  // F1's action with nothing picked shows the box
    } cases[] = {
        {0, 1, 0},                    // the mark of the refused key is no press
        {33001, 1, 0},                // refused: no effect
        {99, 1, 0},                   // no hotkey's
        {33001 + kActionCount, 1, 0}, // the id after the last action's
        {33003, 0, 0},                // F3 hides the tool
        {33003, 1, 0},                // and shows it again
    };
    for (const auto& c : cases) {
        System().log.clear();
        OnHotkeyFeedback(c.id, 0);
        EXPECT_EQ(Visible(), c.visibleAfter) << "id " << c.id;
        size_t boxes = 0;
        for (const std::string& line : System().log) {
            boxes += line.rfind("MessageBox", 0) == 0;
        }
        EXPECT_EQ(boxes, c.messageBoxes) << "id " << c.id;
    }
    System().log.clear();
    OnHotkeyFeedback(33002, 0); // F2: ShowTarget, which enables the controls
    EXPECT_EQ((System().properties[{kHideButton, kPropDisabled}]), 0);
    EXPECT_FALSE(System().log.empty());
}

// UTF-8, as the handlers write texts; the definition holds wide ones.
std::string Utf8(const wchar_t* text) {
    std::string out;
    for (; *text != 0; ++text) {
        const auto c = static_cast<uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST_F(HotkeyTest, AButtonWhoseKeyAnotherProgramHoldsSaysSo) {
    const char* const f1 = "F1 隐藏窗口";
    const char* const f2 = "F2 显示窗口";
    const char* const f3 = "F3 隐藏工具";
    const char* const f1Taken = "隐藏窗口\r\nF1 被占用\r\n见选择按键";
    const char* const f2Taken = "显示窗口\r\nF2 被占用\r\n见选择按键";
    const char* const f3Taken = "隐藏工具\r\nF3 被占用\r\n见选择按键";
    const struct {
        const char* name;
        std::vector<int32_t> refused; // the keys another program holds
        const char* captions[3];
    } cases[] = {
        {"none refused", {}, {f1, f2, f3}},
        {"F1 refused", {0x70}, {f1Taken, f2, f3}},
        {"F2 refused", {0x71}, {f1, f2Taken, f3}},
        {"F3 refused", {0x72}, {f1, f2, f3Taken}},
        {"all refused", {0x70, 0x71, 0x72}, {f1Taken, f2Taken, f3Taken}},
    };
    const int32_t buttons[3] = {kHideButton, kShowButton, kHideToolButton};
    const WindowDefinition& definition = *FindWindowDefinition(kMainWindowId);
    for (const auto& c : cases) {
        System().captions.clear();
        System().refusedKeys = c.refused;
        OnMainWindowCreated();
        for (int k = 0; k < 3; ++k) {
            const std::string& written = System().captions[buttons[k]];
            EXPECT_EQ(written, c.captions[k]) << c.name << ", button " << k + 1;
            // The key is the tool's: the button looks as the window was made.
            const ControlRow* row =
                std::find_if(definition.controls, definition.controls + definition.controlCount,
                             [&](const ControlRow& r) { return r.recordId == buttons[k]; });
            ASSERT_NE(row, definition.controls + definition.controlCount);
            const std::string made = Utf8(row->caption);
            EXPECT_EQ(Ids()[k] != 0, written == made)
                << c.name << ", button " << k + 1 << " says " << written << ", made with " << made;
        }
    }
}

TEST_F(HotkeyTest, F1WithNothingPickedShowsTheBox) {
    OnMainWindowCreated();
    System().log.clear();
    OnHotkeyFeedback(33001, 0);
    ASSERT_EQ(System().log.size(), 3u);
    EXPECT_EQ(System().log[1], "MessageBox 没有指定窗口 / 信息：");
}

TEST(KeyPresses, AHeldKeyActsOncePerPress) {
    const struct {
        const char* step;
        int32_t key;
        bool release; // else a WM_HOTKEY
        bool acts;
    } steps[] = {
        {"F1 pressed", 0x70, false, true},
        {"F1 repeat", 0x70, false, false},
        {"F1 repeat", 0x70, false, false},
        {"F3 pressed while F1 is held", 0x72, false, true},
        {"F3 repeat", 0x72, false, false},
        // Only the newest key repeats: F1 after F3 is a new press, even before
        // the poll has seen either key up (a fast burst queued in one go).
        {"F1 pressed again, no release seen", 0x70, false, true},
        {"F1 repeat", 0x70, false, false},
        {"F1 released", 0x70, true, false},
        {"F1 pressed again", 0x70, false, true},
        {"F3 released", 0x72, true, false},
        {"F3 pressed again", 0x72, false, true},
        {"F3 repeat", 0x72, false, false},
        {"F2 pressed", 0x71, false, true},
        {"F3 pressed", 0x72, false, true},
        {"F2 pressed", 0x71, false, true},
    };
    KeyPresses presses;
    for (const auto& s : steps) {
        if (s.release) {
            presses.Released(s.key);
        } else {
            EXPECT_EQ(presses.Press(s.key), s.acts) << s.step;
        }
    }
    presses.Released(0x70);
    presses.Released(0x71);
    presses.Released(0x72);
    EXPECT_FALSE(presses.AnyHeld());
}

} // namespace
