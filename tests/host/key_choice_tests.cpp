// The keys the user chooses: which are refused and why, what is kept and read
// back, and how a new key replaces the old one without losing either.
#include "hotkeys/hotkey_handlers.h"
#include "hotkeys/hotkey_system.h"
#include "hotkeys/key_caption.h"
#include "hotkeys/key_choice.h"
#include "tests/host/handler_fixture.h"

#include <cstring>
#include <map>

namespace {

// Each key is {modifiers, virtual key}. F1 to F3 are 0x70 to 0x72, the defaults of hiding, showing
// and hiding the tool, and registrations log them as "0 112" to "0 114".
constexpr ChosenKey kF1 = {0, 0x70}, kF2 = {0, 0x71}, kF3 = {0, 0x72};
// Its modifiers are 5 in the tool's own bits. The stored form 0x548 read back below is this key:
// modifiers above the key byte 0x48 ('H'). Registrations log it as "5 72".
constexpr ChosenKey kCtrlAltH = {kModControl | kModAlt, 'H'};
constexpr ChosenKey kCtrlAltJ = {kModControl | kModAlt, 'J'};

// The modifiers to another encoding and back, as the hotkey control (no Win)
// and RegisterHotKey (Alt first) have them.
TEST(KeyChoice, ModifiersRecodedBothWays) {
    // The hotkey control's encoding has no Win bit (0), so Win is lost on the way there and does
    // not come back. All four modifiers give 7 and return as 7, which is Ctrl+Shift+Alt.
    const ModifierEncoding kControl = {2, 1, 4, 0};
    // The system's encoding has a bit for each of the four modifiers, so every value here survives
    // the round trip, and all four together give 15.
    const ModifierEncoding kSystem = {2, 4, 1, 8};
    const struct {
        int32_t modifiers;
        int32_t control, system; // in each encoding
        int32_t backFromControl;
    } cases[] = {
        {0, 0, 0, 0},
        {kModControl, 2, 2, kModControl},
        {kModShift, 1, 4, kModShift},
        {kModAlt, 4, 1, kModAlt},
        {kModWin, 0, 8, 0},
        {kModControl | kModShift | kModAlt | kModWin, 7, 15, 7},
    };
    // Each case checks both directions for both encodings. Only the way back from the control may
    // differ from where it started, and only by losing Win.
    for (const auto& c : cases) {
        EXPECT_EQ(RecodeModifiers(c.modifiers, kModifierBits, kControl), c.control) << c.modifiers;
        EXPECT_EQ(RecodeModifiers(c.modifiers, kModifierBits, kSystem), c.system) << c.modifiers;
        EXPECT_EQ(RecodeModifiers(c.control, kControl, kModifierBits), c.backFromControl)
            << c.modifiers;
        EXPECT_EQ(RecodeModifiers(c.system, kSystem, kModifierBits), c.modifiers) << c.modifiers;
    }
}

// The key's name as the handlers' messages and captions show it, with its modifiers before the
// key.
std::string Text(ChosenKey key) {
    return TextOfKey(key, SysKeyName).text;
}

TEST(KeyChoice, WhichChoicesAreRefusedAndWhatTheDialogSays) {
    // Hiding and showing may share a key, but the tool's key may share with neither. When all
    // three share one key, the refusal falls on the tool and names hiding, the earliest action
    // holding that key.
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
        {"Ctrl+Shift+H, Alt+Shift+1, Ctrl+Shift+Alt+Win+Z",
         {{kModControl | kModShift, 'H'}, {kModAlt | kModShift, '1'}, {15, 'Z'}},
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
        // Hiding and showing may share a key; the tool's hiding shares with neither.
        {"showing's F2 for hiding too", {kF2, kF2, kF3}, KeyRefusal::None, 0, nullptr},
        {"Ctrl+Alt+H for hiding and showing",
         {kCtrlAltH, kCtrlAltH, kF3},
         KeyRefusal::None,
         0,
         nullptr},
        {"the tool's F3 for hiding",
         {kF3, kF2, kF3},
         KeyRefusal::Twice,
         2,
         "“隐藏工具”：F3 已用于“隐藏窗口”。"},
        {"the tool's F3 for showing",
         {kF1, kF3, kF3},
         KeyRefusal::Twice,
         2,
         "“隐藏工具”：F3 已用于“显示窗口”。"},
        {"one key for all three",
         {kCtrlAltH, kCtrlAltH, kCtrlAltH},
         KeyRefusal::Twice,
         2,
         "“隐藏工具”：Ctrl+Alt+H 已用于“隐藏窗口”。"},
        {"no key", {kF1, kF2, {0, 0}}, KeyRefusal::NoKey, 2, "“隐藏工具”：没有按键。"},
    };
    // A case without a message checks only the kind of refusal. A case with one also checks which
    // action is named and the whole text, built from that action's own key. For {kF1, kCtrlAltH,
    // kCtrlAltH} the refusal lands on action 2, the tool, and names showing as the action that
    // already has Ctrl+Alt+H.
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

// What every program needs stays every program's: the keys Ctrl or Alt alone
// take in any program, the system's own combinations, and codes that are no
// key of their own. Two modifiers, Win, or an F key leave them free.
TEST(KeyChoice, KeysEveryProgramNeedsAreRefused) {
    const struct {
        const char* name;
        ChosenKey key;
        KeyRefusal why;
    } cases[] = {
        {"Ctrl+C", {kModControl, 'C'}, KeyRefusal::Everyday},
        {"Ctrl+Z", {kModControl, 'Z'}, KeyRefusal::Everyday},
        {"Alt+F (a menu)", {kModAlt, 'F'}, KeyRefusal::Everyday},
        {"Ctrl+0", {kModControl, '0'}, KeyRefusal::Everyday},
        {"Alt+9", {kModAlt, '9'}, KeyRefusal::Everyday},
        {"Ctrl+; (0xBA)", {kModControl, 0xBA}, KeyRefusal::Everyday},
        {"Ctrl+` (0xC0)", {kModControl, 0xC0}, KeyRefusal::Everyday},
        {"Alt+[ (0xDB)", {kModAlt, 0xDB}, KeyRefusal::Everyday},
        {"Ctrl+' (0xDE)", {kModControl, 0xDE}, KeyRefusal::Everyday},
        {"Ctrl+< of the 102nd key (0xE2)", {kModControl, 0xE2}, KeyRefusal::Everyday},
        {"Alt+F4", {kModAlt, 0x73}, KeyRefusal::System},
        {"Alt+Tab", {kModAlt, 0x09}, KeyRefusal::System},
        {"Alt+Esc", {kModAlt, 0x1B}, KeyRefusal::System},
        {"Ctrl+Esc", {kModControl, 0x1B}, KeyRefusal::System},
        {"Alt+Space", {kModAlt, 0x20}, KeyRefusal::System},
        {"Ctrl+F4", {kModControl, 0x73}, KeyRefusal::System},
        {"Shift+F10", {kModShift, 0x79}, KeyRefusal::System},
        {"Ctrl+Insert", {kModControl, 0x2D}, KeyRefusal::System},
        {"Shift+Insert", {kModShift, 0x2D}, KeyRefusal::System},
        {"Shift+Delete", {kModShift, 0x2E}, KeyRefusal::System},
        {"the left button", {kModControl | kModAlt, 0x01}, KeyRefusal::NotAKey},
        {"the right button", {kModControl, 0x02}, KeyRefusal::NotAKey},
        {"the middle button", {kModAlt, 0x04}, KeyRefusal::NotAKey},
        {"X button 1", {kModWin, 0x05}, KeyRefusal::NotAKey},
        {"X button 2", {kModWin, 0x06}, KeyRefusal::NotAKey},
        {"Shift", {kModControl, 0x10}, KeyRefusal::NotAKey},
        {"Ctrl", {kModAlt, 0x11}, KeyRefusal::NotAKey},
        {"Alt", {kModControl, 0x12}, KeyRefusal::NotAKey},
        {"the left Win key", {0, 0x5B}, KeyRefusal::NotAKey},
        {"the right Win key", {kModControl, 0x5C}, KeyRefusal::NotAKey},
        {"the left Shift", {kModControl, 0xA0}, KeyRefusal::NotAKey},
        {"the right Alt", {kModControl, 0xA5}, KeyRefusal::NotAKey},
        // Free: F keys with anything, two modifiers, Win.
        {"F1", {0, 0x70}, KeyRefusal::None},
        {"Alt+F5", {kModAlt, 0x74}, KeyRefusal::None},
        {"Ctrl+F10", {kModControl, 0x79}, KeyRefusal::None},
        {"Alt+Shift+F4", {kModAlt | kModShift, 0x73}, KeyRefusal::None},
        {"Ctrl+Shift+F4", {kModControl | kModShift, 0x73}, KeyRefusal::None},
        {"Shift+F24", {kModShift, 0x87}, KeyRefusal::None},
        {"Ctrl+Alt+A", {kModControl | kModAlt, 'A'}, KeyRefusal::None},
        {"Ctrl+Shift+C", {kModControl | kModShift, 'C'}, KeyRefusal::None},
        {"Alt+Shift+1", {kModAlt | kModShift, '1'}, KeyRefusal::None},
        {"Win+C", {kModWin, 'C'}, KeyRefusal::None},
        {"Ctrl+Win+C", {kModControl | kModWin, 'C'}, KeyRefusal::None},
        {"Ctrl+Alt+Insert", {kModControl | kModAlt, 0x2D}, KeyRefusal::None},
        {"Ctrl+Home, not a typing key", {kModControl, 0x24}, KeyRefusal::None},
        {"Ctrl+Break (3), no mouse button", {kModControl, 0x03}, KeyRefusal::None},
    };
    // Each key is judged alone here by RefusalOfKey. F keys pass with any modifiers, and so does
    // any key with two modifiers or with Win. Ctrl+Home and Ctrl+Break (code 3) pass although Ctrl
    // alone is their only modifier.
    for (const auto& c : cases) {
        EXPECT_EQ(RefusalOfKey(c.key), c.why) << c.name;
    }
    // Ctrl+C in hiding's place gives the Everyday refusal, whose message asks for one more
    // modifier. The index into the array picks the key the message must name.
    const ChosenKey copy[] = {{kModControl, 'C'}, kF2, kF3};
    EXPECT_STREQ(RefusalMessage(RefusalOfChoice(copy), Text(copy[0]).c_str()).text,
                 "“隐藏窗口”：Ctrl+C 是各程序都要用的键（复制、粘贴等）：请再加一个修饰键。");
    // Alt+F4 in showing's place gives the System refusal, which names showing because that action
    // holds the key.
    const ChosenKey close[] = {kF1, {kModAlt, 0x73}, kF3};
    EXPECT_STREQ(RefusalMessage(RefusalOfChoice(close), Text(close[1]).c_str()).text,
                 "“显示窗口”：Alt+F4 是系统自己的组合键，各程序都要用。");
    // Ctrl with code 0x01 in the tool's place gives the NotAKey refusal. Its message names the key
    // as Text writes it for that code.
    const ChosenKey button[] = {kF1, kF2, {kModControl, 0x01}};
    EXPECT_STREQ(RefusalMessage(RefusalOfChoice(button), Text(button[2]).c_str()).text,
                 "“隐藏工具”：Ctrl+#1 是鼠标按钮或修饰键，不能作快捷键。");
}

// MOD_NOREPEAT is asked only of systems that honour it (an older one may keep
// the flag without a word), and the extended scan codes of the systems that give them.
TEST(KeyChoice, WhatEachWindowsVersionIsAsked) {
    const struct {
        const char* name;
        uint32_t major, minor;
        bool noRepeat, extendedScanCodes;
    } cases[] = {
        {"2000", 5, 0, false, false},   {"XP", 5, 1, false, false},
        {"XP x64", 5, 2, false, false}, {"Vista", 6, 0, false, true},
        {"7", 6, 1, true, true},        {"8", 6, 2, true, true},
        {"8.1", 6, 3, true, true},      {"10 and 11", 10, 0, true, true},
    };
    // SystemHasExtendedScanCodes takes only the major version, so Vista (6.0) already has extended
    // scan codes. SystemHasNoRepeat needs 6.1 or later, so Vista is not asked for MOD_NOREPEAT.
    for (const auto& c : cases) {
        EXPECT_EQ(SystemHasNoRepeat(c.major, c.minor), c.noRepeat) << c.name;
        EXPECT_EQ(SystemHasExtendedScanCodes(c.major), c.extendedScanCodes) << c.name;
    }
}

// A key is named from its scan code as the system gives it with the extended
// prefix: without it Volume Mute reads as "D", the application key has no
// name, Print Screen reads as the number pad's "*". Where no prefix comes (XP,
// Wine), the keys known to be extended still are.
TEST(KeyChoice, KeyNamesComeFromTheExtendedScanCodes) {
    const struct {
        const char* name;
        int32_t virtualKey;
        uint32_t scanCode; // as MAPVK_VK_TO_VSC_EX gives it
        // The scan code's low byte goes to bits 16 to 23, and bit 24 is the extended flag, the
        // layout GetKeyNameTextW takes. Volume Mute's 0xE020 becomes 0x20 << 16 plus 0x01000000,
        // which is 0x01200000. 'D', with the same byte 0x20 and no prefix, becomes 0x00200000.
        uint32_t code;     // for GetKeyNameTextW
    } cases[] = {
        {"Volume Mute", 0xAD, 0xE020, 0x01200000},
        {"Volume Down", 0xAE, 0xE02E, 0x012E0000},
        {"Volume Up", 0xAF, 0xE030, 0x01300000},
        {"Next Track", 0xB0, 0xE019, 0x01190000},
        {"Previous Track", 0xB1, 0xE010, 0x01100000},
        {"Stop", 0xB2, 0xE024, 0x01240000},
        {"Play/Pause", 0xB3, 0xE022, 0x01220000},
        {"the application key", 0x5D, 0xE05D, 0x015D0000},
        {"Print Screen", 0x2C, 0xE037, 0x01370000},
        {"Right Ctrl", 0xA3, 0xE01D, 0x011D0000},
        {"Pause (E1)", 0x13, 0xE11D, 0x011D0000},
        {"D", 'D', 0x20, 0x00200000},
        {"numeric 9", 0x69, 0x49, 0x00490000},
        // No prefix given: XP, or Wine.
        {"Insert, no prefix", 0x2D, 0x52, 0x01520000},
        {"Page Up, no prefix", 0x21, 0x49, 0x01490000},
        {"Print Screen, no prefix", 0x2C, 0x37, 0x01370000},
        {"the application key, no prefix", 0x5D, 0x5D, 0x015D0000},
        {"Num Lock, no prefix", 0x90, 0x45, 0x01450000},
        {"numeric /, no prefix", 0x6F, 0x35, 0x01350000},
        {"F5", 0x74, 0x3F, 0x003F0000},
    };
    // Without a prefix the flag still comes for keys known to be extended. Page Up and numeric 9
    // both give scan byte 0x49, yet only Page Up gets bit 24. Pause's E1 prefix sets the flag just
    // as E0 does.
    for (const auto& c : cases) {
        EXPECT_EQ(KeyNameCode(c.virtualKey, c.scanCode), c.code) << c.name;
    }
}

// The stored number holds the modifiers in bits 8 to 11 above the key byte, so 0xF5A is all four
// modifiers (15) and 'Z'. A value with no key (0, 0x500), key byte 0xFF, or bits above the
// modifiers (0x1548, 0x80000070, 0xFFFFFFFF) reads as invalid.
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
        // Starting from {-1, -1} shows that a valid read sets both fields. Each valid value must
        // also turn back into the same number through StoredFormOfKey.
        ChosenKey key = {-1, -1};
        EXPECT_EQ(KeyOfStoredForm(c.value, &key), c.valid) << std::hex << c.value;
        if (c.valid) {
            EXPECT_TRUE(SameKey(key, c.key)) << std::hex << c.value;
            EXPECT_EQ(StoredFormOfKey(key), c.value) << std::hex << c.value;
        }
    }
}

TEST(KeyChoice, AKeyIsWrittenWithItsModifiersInTheSystemsOrder) {
    // 15 holds all four modifiers, and the text puts them in the order Ctrl, Shift, Alt, Win.
    EXPECT_EQ(Text({15, 0x74}), "Ctrl+Shift+Alt+Win+F5");
    EXPECT_EQ(Text(kCtrlAltH), "Ctrl+Alt+H");
    EXPECT_EQ(Text(kF1), "F1");
}

// The button: a key with modifiers on its own line, a plain one beside the
// action. A key shared with another action: the button's own action first,
// then the key and what it does for both.
TEST(KeyChoice, WhatAKeysButtonSays) {
    const struct {
        ChosenKey key;
        const char* keyName;
        const char* shared;
        bool taken;
        const char* caption;
    } cases[] = {
        {kF1, "F1", nullptr, false, "F1 隐藏窗口"},
        {kCtrlAltH, "Ctrl+Alt+H", nullptr, false, "Ctrl+Alt+H\r\n隐藏窗口"},
        {kF1, "F1", nullptr, true, "隐藏窗口\r\nF1 被占用\r\n见选择按键"},
        {kF1, "F1", "隐藏/显示", false, "隐藏窗口\r\nF1 隐藏/显示"},
        {kCtrlAltH, "Ctrl+Alt+H", "隐藏/显示", false, "隐藏窗口\r\nCtrl+Alt+H\r\n隐藏/显示"},
        {kCtrlAltH, "Ctrl+Alt+H", "隐藏/显示", true, "隐藏窗口\r\nCtrl+Alt+H 被占用\r\n见选择按键"},
    };
    // A plain key shares a line with the action, and a key with modifiers gets a line of its own.
    // A shared key puts the action's name first and adds the shared text. A taken key replaces all
    // of that with the key marked as held, even when the key is shared.
    for (const auto& c : cases) {
        EXPECT_STREQ(CaptionOfKey(c.key, c.keyName, "隐藏窗口", c.shared, c.taken).text, c.caption)
            << c.keyName << (c.shared ? ", shared" : "") << (c.taken ? ", taken" : "");
    }
}

// Ids reads elements 1 to 3 of HotkeyIds, one per action in order. A 0 there marks a key the
// system refused at registration.
class ChosenKeysTest : public HandlerTest {
  protected:
    static std::vector<int32_t> Ids() {
        return {Element<int32_t>(HotkeyIds, 1), Element<int32_t>(HotkeyIds, 2),
                Element<int32_t>(HotkeyIds, 3)};
    }
    static void Store(int k, StoredKind kind, uint32_t number) {
        // The program's key is marked as existing along with the value, so the start has stored
        // values to read.
        System().storedKeyExists = true;
        System().stored[k] = {kind, number};
    }
    static std::vector<std::string> Captions() {
        return {System().captions[kHideButton], System().captions[kShowButton],
                System().captions[kHideToolButton]};
    }
    // A start with these values stored: the keys it registers, "modifiers key" each.
    static std::vector<std::string> StartWithStored(const StoredValue stored[kActionCount]) {
        // Resetting drops whatever an earlier case left, so every case starts from ids 33001 to
        // 33003 and only its own stored values.
        ResetSystem();
        System().properties[{kWindowRecordId, kPropVisible}] = 1;
        for (int k = 0; k < kActionCount; ++k) {
            if (stored[k].kind != StoredKind::Missing) {
                Store(k, stored[k].kind, stored[k].number);
            }
        }
        OnMainWindowCreated();
        std::vector<std::string> registered;
        // At a start only registrations are expected. Cutting the "register " prefix leaves
        // "modifiers key" for each, in the order they were made.
        for (const std::string& call : System().hotkeyCalls) {
            registered.push_back(call.substr(std::strlen("register ")));
        }
        return registered;
    }
};

TEST_F(ChosenKeysTest, StoredValuesThatCannotBeUsedLeaveTheirActionItsDefault) {
    const uint32_t ctrlAltH = StoredFormOfKey(kCtrlAltH);
    const uint32_t ctrlAltA = StoredFormOfKey({kModControl | kModAlt, 'A'});
    // Stored F3 for hiding is dropped because F3 stays the tool's default, so hiding goes back to
    // F1. F1 and F2 swapped are both kept, because no action is left without a key.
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
        {"refused: a mouse button, Ctrl and Alt+Win as the key code",
         {{StoredKind::Number, 0x301}, {StoredKind::Number, 0x411}, {StoredKind::Number, 0x45B}},
         {"0 112", "0 113", "0 114"}},
        {"refused: the right button with Ctrl+Alt, the left Shift, Ctrl+C",
         {{StoredKind::Number, 0x502}, {StoredKind::Number, 0x1A0}, {StoredKind::Number, 0x143}},
         {"0 112", "0 113", "0 114"}},
        {"a duplicate: the later goes",
         {{}, {StoredKind::Number, ctrlAltH}, {StoredKind::Number, ctrlAltH}},
         {"0 112", "5 72", "0 114"}},
        {"another action's default: the stored one goes",
         {{StoredKind::Number, 0x72}, {}, {}},
         {"0 112", "0 113", "0 114"}},
        {"the defaults swapped",
         {{StoredKind::Number, 0x71}, {StoredKind::Number, 0x70}, {}},
         {"0 113", "0 112", "0 114"}},
        // The tool's duplicate goes back to F3, which hiding had: hiding goes back too.
        {"a chain of defaults",
         {{StoredKind::Number, 0x72},
          {StoredKind::Number, ctrlAltA},
          {StoredKind::Number, ctrlAltA}},
         {"0 112", "5 65", "0 114"}},
    };
    // Every case keeps ids 33001 to 33003, writes nothing back and shows no box. A value that
    // cannot be used is passed over at the start and left in the store as it was.
    for (const auto& c : cases) {
        EXPECT_EQ(StartWithStored(c.stored), c.registered) << c.name;
        EXPECT_EQ(Ids(), (std::vector<int32_t>{33001, 33002, 33003})) << c.name;
        EXPECT_EQ(System().storeCalls, 0) << c.name << ": reading writes nothing";
        for (const std::string& line : System().log) {
            EXPECT_NE(line.rfind("MessageBox", 0), 0u) << c.name << ": " << line;
        }
    }
}

// The keys the tool holds: one registration for each distinct key in use,
// under the id each action has, and nothing let go that it did not hold.
void ExpectHeldAsInUse(const std::vector<int32_t>& ids, const char* name) {
    // An in-use id the system does not hold maps to "none", so the maps differ. An id shared by
    // hiding and showing collapses into one entry, so a shared key must be held exactly once.
    std::map<int32_t, std::string> held;
    for (const int32_t id : ids) {
        if (id != 0) {
            held[id] = System().heldHotkeys.count(id) != 0 ? System().heldHotkeys[id] : "none";
        }
    }
    // The maps are equal only when every id in use is held and no other id is. A key left over
    // after a switch shows up as an extra entry.
    EXPECT_EQ(System().heldHotkeys, held) << name << ": registrations left over or lost";
    EXPECT_EQ(System().strayUnregisters, 0) << name << ": ids let go that were not held";
}

// Shared-key captions put the button's own action first, then the key, then the text for both.
// Ctrl+Alt+H gets a line of its own, while F2 stays beside the text.
constexpr const char* kHideF2 = "隐藏窗口\r\nF2 隐藏/显示";
constexpr const char* kShowF2 = "显示窗口\r\nF2 隐藏/显示";
constexpr const char* kHideCtrlAltH = "隐藏窗口\r\nCtrl+Alt+H\r\n隐藏/显示";
constexpr const char* kShowCtrlAltH = "显示窗口\r\nCtrl+Alt+H\r\n隐藏/显示";

// Hiding and showing may share a stored key: it is taken once, for both. Any
// other duplicate leaves the later stored one its default.
TEST_F(ChosenKeysTest, AStoredKeyForHidingAndShowingIsOneKeyAgain) {
    const uint32_t ctrlAltH = StoredFormOfKey(kCtrlAltH);
    const struct {
        const char* name;
        StoredValue stored[kActionCount];
        std::vector<std::string> registered;
        std::vector<int32_t> ids;
        std::vector<std::string> captions;
    } cases[] = {
        {"Ctrl+Alt+H for hiding and showing",
         {{StoredKind::Number, ctrlAltH}, {StoredKind::Number, ctrlAltH}, {}},
         {"5 72", "0 114"},
         {33001, 33001, 33002},
         {kHideCtrlAltH, kShowCtrlAltH, "F3 隐藏工具"}},
        {"F2 for hiding, showing's own default",
         {{StoredKind::Number, 0x71}, {}, {}},
         {"0 113", "0 114"},
         {33001, 33001, 33002},
         {kHideF2, kShowF2, "F3 隐藏工具"}},
        {"F1 for showing, hiding's own default",
         {{}, {StoredKind::Number, 0x70}, {}},
         {"0 112", "0 114"},
         {33001, 33001, 33002},
         {"隐藏窗口\r\nF1 隐藏/显示", "显示窗口\r\nF1 隐藏/显示", "F3 隐藏工具"}},
        {"Ctrl+Alt+H for all three: the tool's goes",
         {{StoredKind::Number, ctrlAltH},
          {StoredKind::Number, ctrlAltH},
          {StoredKind::Number, ctrlAltH}},
         {"5 72", "0 114"},
         {33001, 33001, 33002},
         {kHideCtrlAltH, kShowCtrlAltH, "F3 隐藏工具"}},
        {"Ctrl+Alt+H for hiding and the tool: the tool's goes",
         {{StoredKind::Number, ctrlAltH}, {}, {StoredKind::Number, ctrlAltH}},
         {"5 72", "0 113", "0 114"},
         {33001, 33002, 33003},
         {"Ctrl+Alt+H\r\n隐藏窗口", "F2 显示窗口", "F3 隐藏工具"}},
    };
    // A shared key gives hiding and showing one id and one registration, so the tool's key gets
    // the next id, 33002. Where the tool's duplicate falls back to F3, three registrations remain.
    for (const auto& c : cases) {
        EXPECT_EQ(StartWithStored(c.stored), c.registered) << c.name;
        EXPECT_EQ(Ids(), c.ids) << c.name;
        EXPECT_EQ(Captions(), c.captions) << c.name;
        ExpectHeldAsInUse(Ids(), c.name);
    }
}

// From two keys to one and back, from one shared key to another, and a
// refusal on the way: each key is taken once and let go once.
TEST_F(ChosenKeysTest, SwitchingBetweenOneKeyAndTwoTakesAndLetsGoEachKeyOnce) {
    // Every registration of Ctrl+Alt+K fails below. A failed try still uses an id: Ctrl+Alt+K's
    // first try takes 33007, so Ctrl+Alt+L gets 33008 and F2 later gets 33010.
    System().refusedKeys = {'K'}; // another program holds Ctrl+Alt+K
    OnMainWindowCreated();
    constexpr ChosenKey kCtrlAltK = {kModControl | kModAlt, 'K'};
    constexpr ChosenKey kCtrlAltL = {kModControl | kModAlt, 'L'};
    const struct {
        const char* name;
        ChosenKey keys[kActionCount];
        std::vector<std::string> calls;
        std::vector<int32_t> ids;
        // The id keeps the registration that already holds a key: moving to F2 for both reuses
        // 33002 and releases 33001. A new shared key is taken before both old ids go. When the
        // tool's key fails, the shared key just taken (33008) is released and every id stays as it
        // was.
        const char* message; // null: taken
    } steps[] = {
        {"showing's F2 for hiding too",
         {kF2, kF2, kF3},
         {"unregister 33001"},
         {33002, 33002, 33003},
         nullptr},
        {"F1 for hiding again",
         {kF1, kF2, kF3},
         {"register 0 112"},
         {33004, 33002, 33003},
         nullptr},
        {"Ctrl+Alt+H for both",
         {kCtrlAltH, kCtrlAltH, kF3},
         {"register 5 72", "unregister 33004", "unregister 33002"},
         {33005, 33005, 33003},
         nullptr},
        {"Ctrl+Alt+J for both instead",
         {kCtrlAltJ, kCtrlAltJ, kF3},
         {"register 5 74", "unregister 33005"},
         {33006, 33006, 33003},
         nullptr},
        {"a shared key another program holds",
         {kCtrlAltK, kCtrlAltK, kF3},
         {"register 5 75"},
         {33006, 33006, 33003},
         "“隐藏窗口”：Ctrl+Alt+K 已被另一个程序占用，仍用原来的键。"},
        {"a new shared key, and for the tool one another program holds",
         {kCtrlAltL, kCtrlAltL, kCtrlAltK},
         {"register 5 76", "register 5 75", "unregister 33008"},
         {33006, 33006, 33003},
         "“隐藏工具”：Ctrl+Alt+K 已被另一个程序占用，仍用原来的键。"},
        {"hiding keeps Ctrl+Alt+J, showing takes F2",
         {kCtrlAltJ, kF2, kF3},
         {"register 0 113"},
         {33006, 33010, 33003},
         nullptr},
        {"the tool's F3 for both, F1 for the tool",
         {kF3, kF3, kF1},
         {"register 0 112", "unregister 33006", "unregister 33010"},
         {33003, 33003, 33011},
         nullptr},
        {"the defaults", {kF1, kF2, kF3}, {"register 0 113"}, {33011, 33012, 33003}, nullptr},
    };
    for (const auto& s : steps) {
        // The call list is cleared before each step, so the comparison sees only the calls that
        // step made.
        System().hotkeyCalls.clear();
        KeyText message;
        EXPECT_EQ(TryChosenKeys(s.keys, &message), s.message == nullptr) << s.name;
        if (s.message != nullptr) {
            EXPECT_STREQ(message.text, s.message) << s.name;
        }
        EXPECT_EQ(System().hotkeyCalls, s.calls) << s.name;
        EXPECT_EQ(Ids(), s.ids) << s.name;
        ExpectHeldAsInUse(Ids(), s.name);
    }
    // What the buttons say, and each action's key kept as its own value (a
    // default is not), from two keys to one and back.
    const struct {
        ChosenKey keys[kActionCount];
        std::vector<std::string> captions;
        StoredValue hide, show;
    } kept[] = {
        {{kCtrlAltH, kCtrlAltH, kF3},
         {kHideCtrlAltH, kShowCtrlAltH, "F3 隐藏工具"},
         {StoredKind::Number, 0x548},
         {StoredKind::Number, 0x548}},
        {{kF2, kF2, kF3}, {kHideF2, kShowF2, "F3 隐藏工具"}, {StoredKind::Number, 0x71}, {}},
        {{kF1, kF2, kF3}, {"F1 隐藏窗口", "F2 显示窗口", "F3 隐藏工具"}, {}, {}},
        {{kF2, kF2, kF3}, {kHideF2, kShowF2, "F3 隐藏工具"}, {StoredKind::Number, 0x71}, {}},
    };
    for (const auto& k : kept) {
        KeyText message;
        // The case's name is built from the chosen keys' texts, so a failure message shows which
        // pair was being tried.
        const std::string name = Text(k.keys[0]) + ", " + Text(k.keys[1]);
        ASSERT_TRUE(TryChosenKeys(k.keys, &message)) << name << ": " << message.text;
        EXPECT_EQ(Captions(), k.captions) << name;
        EXPECT_TRUE(System().stored[0].kind == k.hide.kind &&
                    System().stored[0].number == k.hide.number)
            << name << ": hiding's value " << System().stored[0].number;
        EXPECT_TRUE(System().stored[1].kind == k.show.kind &&
                    System().stored[1].number == k.show.number)
            << name << ": showing's value " << System().stored[1].number;
    }
    // After the last kept choice the dialog opens with F2 in both hiding's and showing's fields,
    // not with showing's field alone.
    OnChooseKeys();
    EXPECT_TRUE(SameKey(System().dialogKeys[0], kF2) && SameKey(System().dialogKeys[1], kF2))
        << "the dialog opens with the shared key in both fields";
}

// A press of the shared key hides a shown pick and shows it again; the
// buttons still do one thing each.
TEST_F(ChosenKeysTest, APressOfTheSharedKeyHidesAShownPickAndShowsAHiddenOne) {
    constexpr WindowHandle kA = 0x1001;
    System().windows[kA] = {100, 50, 400, 250, u"Window A"};
    OnMainWindowCreated();
    const ChosenKey both[] = {kCtrlAltH, kCtrlAltH, kF3};
    KeyText message;
    ASSERT_TRUE(TryChosenKeys(both, &message)) << message.text;
    // Hiding and showing now share one id, so one press runs the shared action.
    const int32_t shared = Ids()[0];
    Pick(kA);
    const struct {
        const char* what;
        void (*act)(int32_t id);
        bool visibleAfter;
    } steps[] = {
        {"the key", [](int32_t id) { OnHotkeyFeedback(id, 0); }, false},
        {"the key again", [](int32_t id) { OnHotkeyFeedback(id, 0); }, true},
        {"the key a third time", [](int32_t id) { OnHotkeyFeedback(id, 0); }, false},
        {"按钮1 on a hidden pick", [](int32_t) { HideTarget(); }, false},
        {"按钮2", [](int32_t) { ShowTarget(); }, true},
        {"按钮2 on a shown pick", [](int32_t) { ShowTarget(); }, true},
        {"按钮1", [](int32_t) { HideTarget(); }, false},
        {"the key after the buttons", [](int32_t id) { OnHotkeyFeedback(id, 0); }, true},
    };
    // Each press of the shared key toggles the pick, hiding it if shown and showing it if hidden.
    // HideTarget and ShowTarget leave a pick that is already in their state as it is.
    for (const auto& s : steps) {
        s.act(shared);
        EXPECT_EQ(Visible(kA), s.visibleAfter) << s.what;
    }
}

TEST_F(ChosenKeysTest, ANewKeyIsTakenBeforeTheOldOneGoesAndKeptForTheNextStart) {
    OnMainWindowCreated();
    System().hotkeyCalls.clear();
    KeyText message;
    const ChosenKey chosen[] = {kCtrlAltH, kF2, kF3};
    ASSERT_TRUE(TryChosenKeys(chosen, &message)) << message.text;
    // The new key is registered before the old one is released, so until the registration succeeds
    // F1 is still held.
    EXPECT_EQ(System().hotkeyCalls,
              (std::vector<std::string>{"register 5 72", "unregister 33001"}));
    // The new key gets 33004 because 33001 to 33003 were used at the start.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{33004, 33002, 33003}));
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Ctrl+Alt+H\r\n隐藏窗口", "F2 显示窗口", "F3 隐藏工具"}));
    EXPECT_TRUE(System().storedKeyExists);
    EXPECT_EQ(System().stored[0].number, StoredFormOfKey(kCtrlAltH));
    // The new id hides (the box: nothing is picked); the old one does nothing.
    System().log.clear();
    // The released id runs nothing. The new id runs hiding, which with nothing picked shows the
    // box.
    OnHotkeyFeedback(33001, 0);
    EXPECT_FALSE(Logged("MessageBox 没有指定窗口 / 信息："));
    OnHotkeyFeedback(33004, 0);
    EXPECT_TRUE(Logged("MessageBox 没有指定窗口 / 信息："));

    // Swapped keys keep their registrations: nothing to take, nothing let go.
    System().hotkeyCalls.clear();
    const ChosenKey swapped[] = {kF2, kCtrlAltH, kF3};
    // Two keys already held only trade ids between the actions, so no registration or release is
    // made.
    ASSERT_TRUE(TryChosenKeys(swapped, &message)) << message.text;
    EXPECT_TRUE(System().hotkeyCalls.empty());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{33002, 33004, 33003}));

    // The defaults again: F1 is taken anew, and nothing stays stored.
    System().hotkeyCalls.clear();
    const ChosenKey defaults[] = {kF1, kF2, kF3};
    // F1 is registered anew as 33005 because 33001 was released. With every key at its default,
    // the stored key is removed.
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
    // The first three choices are refused by the choice rules before any system call. The last
    // passes them: Ctrl+Alt+J is registered as 33004, Ctrl+Alt+H fails, and 33004 is released
    // again.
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
        {"the same key for showing and the tool",
         {kF1, kCtrlAltJ, kCtrlAltJ},
         {},
         "“隐藏工具”：Ctrl+Alt+J 已用于“显示窗口”。"},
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
        // After any refusal the old ids, captions and store stay untouched.
        EXPECT_EQ(Ids(), (std::vector<int32_t>{33001, 33002, 33003})) << c.name;
        EXPECT_TRUE(System().captions.empty()) << c.name << ": the buttons say what they said";
        EXPECT_EQ(System().storeCalls, 0) << c.name;
        // The dialog reopens with the keys in use, not with the choice that was refused.
        OnChooseKeys();
        const ChosenKey* inUse = System().dialogKeys;
        EXPECT_TRUE(SameKey(inUse[0], kF1) && SameKey(inUse[1], kF2) && SameKey(inUse[2], kF3))
            << c.name << ": the dialog opens with the keys in use";
    }
    // F1 still hides.
    System().log.clear();
    // F1's original id 33001 still runs hiding after every refusal.
    OnHotkeyFeedback(33001, 0);
    EXPECT_TRUE(Logged("MessageBox 没有指定窗口 / 信息："));
}

TEST_F(ChosenKeysTest, AKeyHeldElsewhereSinceTheStartIsNoNewRefusal) {
    System().refusedKeys = {0x70}; // F1
    OnMainWindowCreated();
    System().hotkeyCalls.clear();
    KeyText message;
    const ChosenKey chosen[] = {kF1, kCtrlAltJ, kF3};
    // F1 was refused at the start (id 0), so failing again is no new refusal and the choice
    // succeeds. F1's retry uses 33004, showing's Ctrl+Alt+J takes 33005, and hiding keeps id 0
    // with its held caption.
    EXPECT_TRUE(TryChosenKeys(chosen, &message)) << message.text;
    EXPECT_EQ(System().hotkeyCalls,
              (std::vector<std::string>{"register 0 112", "register 5 74", "unregister 33002"}));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 33005, 33003}));
    EXPECT_EQ(Captions()[0], "隐藏窗口\r\nF1 被占用\r\n见选择按键");
}

// Taken, but the system would not keep them: the dialog says so and stays
// open; the keys apply for this run all the same.
TEST_F(ChosenKeysTest, KeysTheSystemWouldNotKeepAreSaidAndStillApply) {
    OnMainWindowCreated();
    System().storeFails = true;
    KeyText message;
    const ChosenKey chosen[] = {kCtrlAltH, kF2, kF3};
    // The store fails after the keys are taken. TryChosenKeys returns false with kKeysNotStored,
    // yet the ids and caption already show Ctrl+Alt+H.
    EXPECT_FALSE(TryChosenKeys(chosen, &message));
    EXPECT_STREQ(message.text, kKeysNotStored);
    EXPECT_EQ(System().storeCalls, 1);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{33004, 33002, 33003}));
    EXPECT_EQ(Captions()[0], "Ctrl+Alt+H\r\n隐藏窗口");
    OnChooseKeys();
    // The dialog reopens with the applied key, not with the previous one.
    EXPECT_TRUE(SameKey(System().dialogKeys[0], kCtrlAltH));
    // OK again: nothing to register, the store is tried again and now works.
    System().storeFails = false;
    System().hotkeyCalls.clear();
    // The same keys again need no registration. The store is tried once more, and showing's
    // default is still not kept.
    EXPECT_TRUE(TryChosenKeys(chosen, &message)) << message.text;
    EXPECT_TRUE(System().hotkeyCalls.empty());
    EXPECT_EQ(System().stored[0].number, StoredFormOfKey(kCtrlAltH));
    EXPECT_EQ(System().stored[1].kind, StoredKind::Missing) << "a default is not kept";
}

// While the dialog is open the tool's keys reach no program: one pressed goes
// into the dialog (F1 typed into a field), and no action runs; after it, F1 hides.
TEST_F(ChosenKeysTest, TheToolsOwnKeysGoIntoTheOpenDialog) {
    OnMainWindowCreated();
    // The callback runs while the dialog is open, pressing F1 and F3 from inside it.
    System().onChooseKeys = [] {
        OnHotkeyFeedback(33001, 0);
        OnHotkeyFeedback(33003, 0);
    };
    OnChooseKeys();
    EXPECT_EQ(System().chooseKeysCalls, 1);
    // Both presses reach the dialog as typed keys (0x70, 0x72) instead of running their actions.
    EXPECT_EQ(System().typedIntoDialog, (std::vector<int32_t>{0x70, 0x72}));
    EXPECT_FALSE(Logged("MessageBox 没有指定窗口 / 信息：")) << "F1 hid nothing";
    EXPECT_EQ(Prop(kWindowRecordId, kPropVisible), 1) << "F3 left the tool as it was";
    // Once the dialog has closed, F1's id runs hiding again.
    OnHotkeyFeedback(33001, 0);
    EXPECT_TRUE(Logged("MessageBox 没有指定窗口 / 信息："));
}

// The window menu's command again while the dialog is open (the taskbar's
// window menu reaches a disabled window): the keys still go into the dialog
// until the first one closes.
TEST_F(ChosenKeysTest, ASecondCommandLeavesTheKeysWithTheOpenDialog) {
    OnMainWindowCreated();
    System().onChooseKeys = [] {
        // Clearing the callback first keeps the inner OnChooseKeys from running it again.
        System().onChooseKeys = nullptr;
        OnChooseKeys();
        // The press after the inner call returns still goes to the dialog, since the outer dialog
        // is still open. The inner call typed nothing, so 0x70 is the only key recorded.
        OnHotkeyFeedback(33001, 0);
    };
    OnChooseKeys();
    EXPECT_EQ(System().chooseKeysCalls, 2);
    EXPECT_EQ(System().typedIntoDialog, (std::vector<int32_t>{0x70}));
    EXPECT_FALSE(Logged("MessageBox 没有指定窗口 / 信息：")) << "F1 hid nothing";
}

} // namespace
