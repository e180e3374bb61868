// The window menu's "开机时启动" over the fake registry: the item's state from
// the stored value, what a click writes or removes, and a refused change.
#include "hotkeys/startup_entry.h"
#include "tests/host/handler_fixture.h"

namespace {

// What the Run key holds before the menu opens.
struct Stored {
    // Used only as the label printed with a failed expectation.
    const char* name;
    // Store copies these three flags into the fake registry. An isText of false stores the value
    // as a non-text type.
    bool keyExists, valueExists, isText;
    std::u16string value;
    // The state the table expects the item to show: 1 only for this executable's path alone,
    // quoted or not, in any letter case. It is 0 for an argument, a lone quote, extra characters,
    // a non-text type or another copy's path.
    int32_t checked; // the item's state
};

// The refused-change test picks entries by position (0, 2 and 3), so reordering this table changes
// those cases.
const Stored kStates[] = {
    {"no value", true, false, true, u"", 0},
    {"the Run key missing", false, false, true, u"", 0},
    {"another copy of the tool", true, true, true, u"\"D:\\Old\\WindowHider.exe\"", 0},
    {"this path quoted", true, true, true, u"\"C:\\Tools\\WindowHider.exe\"", 1},
    {"this path unquoted", true, true, true, u"C:\\Tools\\WindowHider.exe", 1},
    {"this path in other case", true, true, true, u"\"c:\\tools\\WINDOWHIDER.exe\"", 1},
    {"this path with an argument", true, true, true, u"\"C:\\Tools\\WindowHider.exe\" /x", 0},
    {"this path with one quote", true, true, true, u"\"C:\\Tools\\WindowHider.exe", 0},
    {"a longer path", true, true, true, u"C:\\Tools\\WindowHider.exe2", 0},
    {"this path as another type", true, true, false, u"C:\\Tools\\WindowHider.exe", 0},
    {"an empty text", true, true, true, u"", 0},
};

class StartupEntryTest : public HandlerTest {
  protected:
    // Overwrites only the four fake Run-key fields. runRefused and programPath are left as they
    // are.
    static void Store(const Stored& s) {
        System().runKeyExists = s.keyExists;
        System().runValueExists = s.valueExists;
        System().runValueIsText = s.isText;
        System().runValue = s.value;
    }
    static int32_t Checked() { return Prop(kStartWithWindowsItem, kPropChecked); }
    // Counts log lines beginning with "MessageBox". rfind with position 0 is a prefix test.
    static int32_t Boxes() {
        int32_t boxes = 0;
        for (const std::string& line : System().log) {
            boxes += line.rfind("MessageBox", 0) == 0 ? 1 : 0;
        }
        return boxes;
    }
};

TEST_F(StartupEntryTest, TheItemShowsWhetherTheValueNamesThisExecutable) {
    for (const Stored& s : kStates) {
        Store(s);
        // Presets the item to the opposite state, for example 0 when 1 is expected. A
        // ShowStartWithWindows that never sets the property then fails.
        System().properties[{kStartWithWindowsItem, kPropChecked}] = 1 - s.checked;
        // Clears the log so the loop below sees only what opening the menu logged.
        System().log.clear();
        ShowStartWithWindows();
        EXPECT_EQ(Checked(), s.checked) << s.name;
        for (const std::string& line : System().log) {
            EXPECT_TRUE(line.rfind("WriteRun", 0) != 0 && line != "DeleteRun")
                << s.name << ": opening the menu changes nothing: " << line;
        }
    }
}

TEST_F(StartupEntryTest, AClickWritesThisPathOrRemovesTheValue) {
    // The path is written quoted even when the stored value was unquoted.
    const std::string written = "WriteRun \"C:\\Tools\\WindowHider.exe\"";
    for (const Stored& s : kStates) {
        Store(s);
        System().log.clear();
        OnStartWithWindows();
        // Only entries that name this executable are removed. Every other state, including another
        // copy's path, is overwritten with this path.
        if (s.checked != 0) {
            EXPECT_TRUE(Logged("DeleteRun")) << s.name;
            EXPECT_FALSE(System().runValueExists) << s.name << ": the value is gone";
            EXPECT_EQ(Checked(), 0) << s.name;
        } else {
            EXPECT_TRUE(Logged(written)) << s.name << ": writes this path, quoted";
            EXPECT_TRUE(System().runValueExists && System().runValueIsText) << s.name;
            EXPECT_EQ(Checked(), 1) << s.name;
        }
        // A write or removal that succeeds shows no message box.
        EXPECT_EQ(Boxes(), 0) << s.name;
    }
}

TEST_F(StartupEntryTest, ARefusedChangeIsToldAndTheItemShowsTheRealState) {
    const struct {
        const char* name;
        // Index into kStates: 0 is no value, 2 is another copy, 3 is this path quoted.
        size_t state;        // in kStates
        bool refused;        // the registry refuses
        std::u16string path; // of the executable
        int32_t checked;
    } cases[] = {
        {"adding refused", 0, true, u"C:\\Tools\\WindowHider.exe", 0},
        {"replacing another copy refused", 2, true, u"C:\\Tools\\WindowHider.exe", 0},
        {"removing refused", 3, true, u"C:\\Tools\\WindowHider.exe", 1},
        {"a path too long to keep whole", 0, false,
         u"C:\\" + std::u16string(kProgramPathUnits, u'x') + u".exe", 0},
    };
    for (const auto& c : cases) {
        Store(kStates[c.state]);
        System().runRefused = c.refused;
        System().programPath = c.path;
        // Presets the opposite state, so the item must be set back to what the registry really
        // holds.
        System().properties[{kStartWithWindowsItem, kPropChecked}] = 1 - c.checked;
        System().log.clear();
        OnStartWithWindows();
        EXPECT_TRUE(Logged(std::string("MessageBox ") + kStartupRefused + " / 信息：")) << c.name;
        EXPECT_EQ(Boxes(), 1) << c.name;
        EXPECT_EQ(Checked(), c.checked) << c.name;
        // Whether refused or cut short, the stored value must equal the state it started from.
        EXPECT_EQ(System().runValue, kStates[c.state].value) << c.name << ": nothing changed";
        // Refused cases may log the attempted write, so they skip the check below. Only the
        // overlong path must log no WriteRun at all.
        if (c.refused) {
            continue;
        }
        for (const std::string& line : System().log) {
            EXPECT_NE(line.rfind("WriteRun", 0), 0u) << c.name << ": no cut path is written";
        }
    }
}

// The start, the close and the key dialog leave the user's start-up programs alone.
TEST_F(StartupEntryTest, NothingButTheItemTouchesTheValue) {
    // Runs the start, key dialog and close handlers in turn. Afterwards no write or delete may
    // appear in the log, and no value may exist.
    OnMainWindowLoading();
    OnMainWindowCreated();
    OnChooseKeys();
    OnMainWindowClosing();
    for (const std::string& line : System().log) {
        EXPECT_NE(line.rfind("WriteRun", 0), 0u) << line;
        EXPECT_NE(line, "DeleteRun");
    }
    EXPECT_FALSE(System().runValueExists);
}

} // namespace
