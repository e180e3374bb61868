// The keys the user chooses: which are refused and why, what is kept and read
// back, and how a new key replaces the old one without losing either.
#include "hotkeys/hotkey_handlers.h"
#include "hotkeys/hotkey_system.h"
#include "hotkeys/key_caption.h"
#include "hotkeys/key_choice.h"
#include "tests/host/handler_fixture.h"

#include <cstring>

namespace {

constexpr ChosenKey kF1 = {0, 0x70}, kF2 = {0, 0x71}, kF3 = {0, 0x72};
constexpr ChosenKey kCtrlAltH = {kModControl | kModAlt, 'H'};
constexpr ChosenKey kCtrlAltJ = {kModControl | kModAlt, 'J'};

std::string Text(ChosenKey key) {
    return TextOfKey(key, SysKeyName).text;
}

TEST(KeyChoice, WhichChoicesAreRefusedAndWhatTheDialogSays) {
    const struct {
        const char* name;
        ChosenKey keys[kActionCount];
        KeyRefusal why;
        int action;
        const char* message; // null: taken
    } cases[] = {
        {"the defaults", {kF1, kF2, kF3}, KeyRefusal::None, 0, nullptr},
        {"F24 alone, Shift+F5, Win+H",
         {{0, 0x87}, {kModShift, 0x74}, {kModWin, 'H'}},
         KeyRefusal::None,
         0,
         nullptr},
        {"Ctrl+H, Alt+1, Ctrl+Shift+Alt+Win+Z",
         {{kModControl, 'H'}, {kModAlt, '1'}, {15, 'Z'}},
         KeyRefusal::None,
         0,
         nullptr},
        {"a plain letter",
         {{0, 'H'}, kF2, kF3},
         KeyRefusal::NoModifier,
         0,
         "“隐藏窗口”：H 不带 Ctrl、Alt 或 Win：它会拿走所有程序里的这个键。"},
        {"Shift and a letter still types",
         {kF1, {kModShift, 'A'}, kF3},
         KeyRefusal::NoModifier,
         1,
         "“显示窗口”：Shift+A 不带 Ctrl、Alt 或 Win：它会拿走所有程序里的这个键。"},
        {"F12", {kF1, kF2, {0, 0x7B}}, KeyRefusal::F12, 2, "“隐藏工具”：F12 由系统留给调试程序。"},
        {"F12 with Ctrl",
         {{kModControl, 0x7B}, kF2, kF3},
         KeyRefusal::F12,
         0,
         "“隐藏窗口”：Ctrl+F12 由系统留给调试程序。"},
        {"the same key twice",
         {kF1, kCtrlAltH, kCtrlAltH},
         KeyRefusal::Twice,
         2,
         "“隐藏工具”：Ctrl+Alt+H 已用于“显示窗口”。"},
        {"one action's default for another",
         {kF2, kF2, kF3},
         KeyRefusal::Twice,
         1,
         "“显示窗口”：F2 已用于“隐藏窗口”。"},
        {"no key", {kF1, kF2, {0, 0}}, KeyRefusal::NoKey, 2, "“隐藏工具”：没有按键。"},
    };
    for (const auto& c : cases) {
        const ChoiceRefusal refusal = RefusalOfChoice(c.keys);
        EXPECT_EQ(refusal.why, c.why) << c.name;
        if (c.message == nullptr) {
            continue;
        }
        EXPECT_EQ(refusal.action, c.action) << c.name;
        EXPECT_STREQ(RefusalMessage(refusal, Text(c.keys[refusal.action]).c_str()).text, c.message)
            << c.name;
    }
}

TEST(KeyChoice, TheStoredFormReadBack) {
    const struct {
        uint32_t value;
        bool valid;
        ChosenKey key;
    } cases[] = {
        {0x548, true, kCtrlAltH}, {0x70, true, kF1},       {0xF5A, true, {15, 'Z'}},
        {0x0, false, {}},         {0x500, false, {}},      {0x5FF, false, {}},
        {0x1048, false, {}},      {0xFFFFFFFF, false, {}}, {0x80000070, false, {}},
    };
    for (const auto& c : cases) {
        ChosenKey key = {-1, -1};
        EXPECT_EQ(KeyOfStoredForm(c.value, &key), c.valid) << std::hex << c.value;
        if (c.valid) {
            EXPECT_TRUE(SameKey(key, c.key)) << std::hex << c.value;
            EXPECT_EQ(StoredFormOfKey(key), c.value) << std::hex << c.value;
        }
    }
}

TEST(KeyChoice, AKeyIsWrittenWithItsModifiersInTheSystemsOrder) {
    EXPECT_EQ(Text({15, 0x74}), "Ctrl+Shift+Alt+Win+F5");
    EXPECT_EQ(Text(kCtrlAltH), "Ctrl+Alt+H");
    EXPECT_EQ(Text(kF1), "F1");
    // The button: a key with modifiers on its own line, a plain one beside the action.
    EXPECT_STREQ(CaptionOfKey(kCtrlAltH, "Ctrl+Alt+H", "隐藏窗口", false).text,
                 "Ctrl+Alt+H\r\n隐藏窗口");
    EXPECT_STREQ(CaptionOfKey(kF1, "F1", "隐藏窗口", false).text, "F1 隐藏窗口");
}

class ChosenKeysTest : public HandlerTest {
  protected:
    static std::vector<int32_t> Ids() {
        return {Element<int32_t>(HotkeyIds, 1), Element<int32_t>(HotkeyIds, 2),
                Element<int32_t>(HotkeyIds, 3)};
    }
    static void Store(int k, StoredKind kind, uint32_t number) {
        System().storedKeyExists = true;
        System().stored[k] = {kind, number};
    }
    static std::vector<std::string> Captions() {
        return {System().captions[kButton1], System().captions[kButton2],
                System().captions[kSuperButton3]};
    }
};

TEST_F(ChosenKeysTest, StoredValuesThatCannotBeUsedLeaveTheirActionItsDefault) {
    const uint32_t ctrlAltH = StoredFormOfKey(kCtrlAltH);
    const uint32_t ctrlA = StoredFormOfKey({kModControl, 'A'});
    const struct {
        const char* name;
        StoredValue stored[kActionCount];
        std::vector<std::string> registered; // "modifiers key" in the order of the actions
    } cases[] = {
        {"nothing stored", {}, {"0 112", "0 113", "0 114"}},
        {"Ctrl+Alt+H for hiding",
         {{StoredKind::Number, ctrlAltH}, {}, {}},
         {"5 72", "0 113", "0 114"}},
        {"the wrong type",
         {{StoredKind::WrongType, ctrlAltH}, {}, {}},
         {"0 112", "0 113", "0 114"}},
        {"out of range",
         {{StoredKind::Number, 0x1548}, {StoredKind::Number, 0}, {StoredKind::Number, 0x5FF}},
         {"0 112", "0 113", "0 114"}},
        {"refused: a plain letter and F12",
         {{StoredKind::Number, 'H'}, {StoredKind::Number, 0x7B}, {}},
         {"0 112", "0 113", "0 114"}},
        {"a duplicate: the later goes",
         {{StoredKind::Number, ctrlAltH}, {StoredKind::Number, ctrlAltH}, {}},
         {"5 72", "0 113", "0 114"}},
        {"another action's default: the stored one goes",
         {{StoredKind::Number, 0x71}, {}, {}},
         {"0 112", "0 113", "0 114"}},
        {"the defaults swapped",
         {{StoredKind::Number, 0x71}, {StoredKind::Number, 0x70}, {}},
         {"0 113", "0 112", "0 114"}},
        // The tool's duplicate goes back to F3, which hiding had: hiding goes back too.
        {"a chain of defaults",
         {{StoredKind::Number, 0x72}, {StoredKind::Number, ctrlA}, {StoredKind::Number, ctrlA}},
         {"0 112", "1 65", "0 114"}},
    };
    for (const auto& c : cases) {
        ResetSystem();
        System().properties[{kWindowRecordId, kPropVisible}] = 1;
        for (int k = 0; k < kActionCount; ++k) {
            if (c.stored[k].kind != StoredKind::Missing) {
                Store(k, c.stored[k].kind, c.stored[k].number);
            }
        }
        OnMainWindowCreated();
        std::vector<std::string> registered;
        for (const std::string& call : System().hotkeyCalls) {
            registered.push_back(call.substr(std::strlen("register ")));
        }
        EXPECT_EQ(registered, c.registered) << c.name;
        EXPECT_EQ(Ids(), (std::vector<int32_t>{33001, 33002, 33003})) << c.name;
        EXPECT_EQ(System().storeCalls, 0) << c.name << ": reading writes nothing";
        for (const std::string& line : System().log) {
            EXPECT_NE(line.rfind("MessageBox", 0), 0u) << c.name << ": " << line;
        }
    }
}

TEST_F(ChosenKeysTest, ANewKeyIsTakenBeforeTheOldOneGoesAndKeptForTheNextStart) {
    OnMainWindowCreated();
    System().hotkeyCalls.clear();
    KeyText message;
    const ChosenKey chosen[] = {kCtrlAltH, kF2, kF3};
    ASSERT_TRUE(TryChosenKeys(chosen, &message)) << message.text;
    EXPECT_EQ(System().hotkeyCalls,
              (std::vector<std::string>{"register 5 72", "unregister 33001"}));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{33004, 33002, 33003}));
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Ctrl+Alt+H\r\n隐藏窗口", "F2 显示窗口", "F3 隐藏工具"}));
    EXPECT_TRUE(System().storedKeyExists);
    EXPECT_EQ(System().stored[0].number, StoredFormOfKey(kCtrlAltH));
    // The new id hides (the box: nothing is picked); the old one does nothing.
    System().log.clear();
    OnHotkeyFeedback(33001, 0);
    EXPECT_FALSE(Logged("MessageBox 没有指定窗口 / 信息："));
    OnHotkeyFeedback(33004, 0);
    EXPECT_TRUE(Logged("MessageBox 没有指定窗口 / 信息："));

    // Swapped keys keep their registrations: nothing to take, nothing let go.
    System().hotkeyCalls.clear();
    const ChosenKey swapped[] = {kF2, kCtrlAltH, kF3};
    ASSERT_TRUE(TryChosenKeys(swapped, &message)) << message.text;
    EXPECT_TRUE(System().hotkeyCalls.empty());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{33002, 33004, 33003}));

    // The defaults again: F1 is taken anew, and nothing stays stored.
    System().hotkeyCalls.clear();
    const ChosenKey defaults[] = {kF1, kF2, kF3};
    ASSERT_TRUE(TryChosenKeys(defaults, &message)) << message.text;
    EXPECT_EQ(System().hotkeyCalls,
              (std::vector<std::string>{"register 0 112", "unregister 33004"}));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{33005, 33002, 33003}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"F1 隐藏窗口", "F2 显示窗口", "F3 隐藏工具"}));
    EXPECT_FALSE(System().storedKeyExists);
}

TEST_F(ChosenKeysTest, ARefusedOrHeldChoiceLeavesEveryOldKeyWorking) {
    System().refusedKeys = {'H'}; // another program holds Ctrl+Alt+H
    OnMainWindowCreated();
    const struct {
        const char* name;
        ChosenKey keys[kActionCount];
        std::vector<std::string> calls; // taken, then let go again
        const char* message;
    } cases[] = {
        {"a plain letter",
         {{0, 'J'}, kF2, kF3},
         {},
         "“隐藏窗口”：J 不带 Ctrl、Alt 或 Win：它会拿走所有程序里的这个键。"},
        {"F12", {kF1, {0, 0x7B}, kF3}, {}, "“显示窗口”：F12 由系统留给调试程序。"},
        {"the same key twice",
         {kCtrlAltJ, kCtrlAltJ, kF3},
         {},
         "“显示窗口”：Ctrl+Alt+J 已用于“隐藏窗口”。"},
        {"a key another program holds",
         {kCtrlAltJ, kCtrlAltH, kF3},
         {"register 5 74", "register 5 72", "unregister 33004"},
         "“显示窗口”：Ctrl+Alt+H 已被另一个程序占用，仍用原来的键。"},
    };
    for (const auto& c : cases) {
        System().hotkeyCalls.clear();
        System().captions.clear();
        KeyText message;
        EXPECT_FALSE(TryChosenKeys(c.keys, &message)) << c.name;
        EXPECT_STREQ(message.text, c.message) << c.name;
        EXPECT_EQ(System().hotkeyCalls, c.calls) << c.name;
        EXPECT_EQ(Ids(), (std::vector<int32_t>{33001, 33002, 33003})) << c.name;
        EXPECT_TRUE(System().captions.empty()) << c.name << ": the buttons say what they said";
        EXPECT_EQ(System().storeCalls, 0) << c.name;
        const ChosenKey* inUse = KeysInUse();
        EXPECT_TRUE(SameKey(inUse[0], kF1) && SameKey(inUse[1], kF2) && SameKey(inUse[2], kF3))
            << c.name;
    }
    // F1 still hides.
    System().log.clear();
    OnHotkeyFeedback(33001, 0);
    EXPECT_TRUE(Logged("MessageBox 没有指定窗口 / 信息："));
}

TEST_F(ChosenKeysTest, AKeyHeldElsewhereSinceTheStartIsNoNewRefusal) {
    System().refusedKeys = {0x70}; // F1
    OnMainWindowCreated();
    System().hotkeyCalls.clear();
    KeyText message;
    const ChosenKey chosen[] = {kF1, kCtrlAltJ, kF3};
    EXPECT_TRUE(TryChosenKeys(chosen, &message)) << message.text;
    EXPECT_EQ(System().hotkeyCalls,
              (std::vector<std::string>{"register 0 112", "register 5 74", "unregister 33002"}));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 33005, 33003}));
    EXPECT_EQ(Captions()[0], "隐藏窗口\r\nF1 被占用\r\n见选择按键");
}

// While the dialog is open the tool's keys reach no program: one pressed goes
// into the dialog (F1 typed into a field), and no action runs; after it, F1 hides.
TEST_F(ChosenKeysTest, TheToolsOwnKeysGoIntoTheOpenDialog) {
    OnMainWindowCreated();
    System().onChooseKeys = [] {
        OnHotkeyFeedback(33001, 0);
        OnHotkeyFeedback(33003, 0);
    };
    OnChooseKeys();
    EXPECT_EQ(System().chooseKeysCalls, 1);
    EXPECT_EQ(System().typedIntoDialog, (std::vector<int32_t>{0x70, 0x72}));
    EXPECT_FALSE(Logged("MessageBox 没有指定窗口 / 信息：")) << "F1 hid nothing";
    EXPECT_EQ(Prop(kWindowRecordId, kPropVisible), 1) << "F3 left the tool as it was";
    OnHotkeyFeedback(33001, 0);
    EXPECT_TRUE(Logged("MessageBox 没有指定窗口 / 信息："));
}

} // namespace
