// The start-up entry against the test prefix's real registry: the value
// written, read back and removed, what the reads refuse, the other values of
// the Run key kept, and the window menu's item shown from the value when the
// menu opens and changing it when chosen.
#include "tests/win32/win32_test_support.h"

#include "hotkeys/startup_entry.h"
#include "ui/window_definition.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// A second Run value, written by the tests and checked to survive the tool's own writes and
// removals.
constexpr wchar_t kOtherValue[] = L"SomeoneElse";

// Path of the running test program, which the tool's Run value is expected to name; the buffer
// holds MAX_PATH units.
std::wstring ProgramPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Failures are ignored, so removing a value or key that is not there is harmless; TearDown depends
// on that.
void DeleteValue(const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
}

// Creates the Run key if it is missing and stores raw data of any type and byte count, so tests
// can plant values the tool itself would never write; returns the registry error code.
LONG Set(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes);
        RegCloseKey(key);
    }
    return result;
}

LONG SetText(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    // The byte count includes the terminating null: "C:\\other.exe" is 12 units, so 13 * 2 = 26
    // bytes.
    return Set(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
}

// The value as reg query shows it: its text, or "<none>"; and its type.
std::wstring Stored(const wchar_t* name, DWORD* type = nullptr) {
    // Reads the value directly, bypassing the tool, so the tool's own reading is checked against
    // what is actually stored.
    wchar_t text[2048] = {};
    // Two bytes fewer than the buffer are offered, so the last unit stays zero and the text ends
    // even when the stored data has no terminator.
    DWORD bytes = sizeof text - 2, found = REG_NONE;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &key);
    if (result == ERROR_SUCCESS) {
        result =
            RegQueryValueExW(key, name, nullptr, &found, reinterpret_cast<BYTE*>(text), &bytes);
        RegCloseKey(key);
    }
    if (type != nullptr) {
        *type = result == ERROR_SUCCESS ? found : REG_NONE;
    }
    return result == ERROR_SUCCESS ? std::wstring(text) : L"<none>";
}

// Goes through the tool's SysReadRunValue. The buffer is always full size, but size can be smaller
// to test refusal; a negative length becomes "<refused>".
std::wstring Read(int32_t size = kProgramPathUnits + 2) {
    char16_t text[kProgramPathUnits + 2] = {};
    const int32_t length = SysReadRunValue(text, size);
    return length < 0 ? L"<refused>"
                      : std::wstring(reinterpret_cast<wchar_t*>(text), static_cast<size_t>(length));
}

// The Run key goes back as the test found it: without the tool's value or the other one.
class StartupEntryTest : public ::testing::Test {
  protected:
    void TearDown() override {
        DeleteValue(kRunValueName);
        DeleteValue(kOtherValue);
    }
};

TEST_F(StartupEntryTest, WrittenReadBackAndRemovedWithTheOtherValuesKept) {
    // The other value is written first so the removal below can be shown to leave it alone.
    ASSERT_EQ(SetText(kOtherValue, L"C:\\other.exe"), ERROR_SUCCESS);
    const std::wstring quoted = L"\"" + ProgramPath() + L"\"";
    // The length passed excludes the terminating null.
    EXPECT_TRUE(SysSetRunValue(reinterpret_cast<const char16_t*>(quoted.c_str()),
                               static_cast<int32_t>(quoted.size())));
    DWORD type = REG_NONE;
    const std::wstring written = Stored(kRunValueName, &type);
    std::printf("written: %ls (type %lu)\n", written.c_str(), type);
    EXPECT_EQ(written, quoted);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Read(), quoted) << "read back";
    // A null text with length 0 asks for the value to be removed.
    EXPECT_TRUE(SysSetRunValue(nullptr, 0)) << "removed";
    EXPECT_EQ(Stored(kRunValueName), L"<none>");
    EXPECT_EQ(Stored(kOtherValue), L"C:\\other.exe") << "the other value stays";
    EXPECT_TRUE(SysSetRunValue(nullptr, 0)) << "removing a value not there is no failure";
    EXPECT_EQ(Stored(kOtherValue), L"C:\\other.exe");
}

// Only a REG_SZ that fits is a path the item compares; the rest read as none.
TEST_F(StartupEntryTest, ReadsRefuseWhatIsNoTextThatFits) {
    // Data for the REG_DWORD case.
    const DWORD one = 1;
    const struct {
        const char* name;
        DWORD type;
        const void* data;
        DWORD bytes;
        int32_t size;
        std::wstring expected;
    } cases[] = {
        {"no value", REG_NONE, nullptr, 0, kProgramPathUnits + 2, L"<refused>"},
        {"a REG_DWORD", REG_DWORD, &one, sizeof one, kProgramPathUnits + 2, L"<refused>"},
        {"a REG_EXPAND_SZ", REG_EXPAND_SZ, L"C:\\a.exe", 9 * 2, kProgramPathUnits + 2,
         L"<refused>"},
        {"text longer than the buffer", REG_SZ, L"C:\\Tools\\WindowHider.exe", 25 * 2, 10,
         L"<refused>"},
        {"text without its end", REG_SZ, L"C:\\a.exe", 8 * 2, kProgramPathUnits + 2, L"C:\\a.exe"},
        {"text with two ends", REG_SZ, L"C:\\a.exe\0", 10 * 2, kProgramPathUnits + 2, L"C:\\a.exe"},
    };
    for (const auto& c : cases) {
        // Each case starts with no value, so the case with null data is read with the value
        // absent.
        DeleteValue(kRunValueName);
        if (c.data != nullptr) {
            ASSERT_EQ(Set(kRunValueName, c.type, c.data, c.bytes), ERROR_SUCCESS) << c.name;
        }
        const std::wstring found = Read(c.size);
        std::printf("%s: read %ls\n", c.name, found.c_str());
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

// Has no fixture: it only reads the program path and folds text, and leaves the registry
// untouched.
TEST(StartupEntry, ThePathWholeOrNoneAndCaseAsTheSystemFoldsIt) {
    char16_t path[kProgramPathUnits] = {};
    const int32_t length = SysProgramPath(path, kProgramPathUnits);
    EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(path)), ProgramPath());
    EXPECT_EQ(length, static_cast<int32_t>(ProgramPath().size()));
    // Given exactly length units, the path no longer fits with its terminator, so the call returns
    // -1.
    EXPECT_EQ(SysProgramPath(path, length), -1) << "one unit short: refused, not cut";
    char16_t text[] = u"c:\\émile\\дом\\windowhider.exe";
    // The count leaves out the terminator: 29 char16_t make 58 bytes, and 58 / 2 - 1 = 28 units
    // are folded, including the non-ASCII letters.
    SysUpperCase(text, static_cast<int32_t>(sizeof text / 2 - 1));
    std::printf("upper case: %ls\n", reinterpret_cast<wchar_t*>(text));
    EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(text)), L"C:\\ÉMILE\\ДОМ\\WINDOWHIDER.EXE");
}

// The tool's window: its item shows the value each time the menu opens, and
// choosing it writes or removes the value.
class StartupItemTest : public ToolWindowTest {
  protected:
    // The base TearDown runs first and closes the window; the value the last menu choice wrote is
    // removed afterwards.
    void TearDown() override {
        ToolWindowTest::TearDown();
        DeleteValue(kRunValueName);
    }
    // Reads the check state of the start-up item on the window's system menu.
    static bool ItemChecked() {
        return (GetMenuState(GetSystemMenu(MainWindow(), FALSE), kStartWithWindowsCommand,
                             MF_BYCOMMAND) &
                MF_CHECKED) != 0;
    }
};

TEST_F(StartupItemTest, ShownWhenTheMenuOpensAndChangedWhenChosen) {
    const std::wstring quoted = L"\"" + ProgramPath() + L"\"";
    std::wstring upper = ProgramPath();
    // The upper-case path is unquoted. Its case expects a check, so the tool's comparison must
    // ignore both case and quotes.
    CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
    const struct {
        const char* name;
        const wchar_t* value; // null: none
        bool checked;
    } cases[] = {
        {"this path quoted", quoted.c_str(), true},
        {"this path in upper case", upper.c_str(), true},
        {"another copy", L"\"D:\\Old\\WindowHider.exe\"", false},
        {"no value", nullptr, false},
    };
    for (const auto& c : cases) {
        DeleteValue(kRunValueName);
        if (c.value != nullptr) {
            ASSERT_EQ(SetText(kRunValueName, c.value), ERROR_SUCCESS) << c.name;
        }
        // Shown the other way first: the opening menu must read the value.
        CheckMenuItem(GetSystemMenu(MainWindow(), FALSE), kStartWithWindowsCommand,
                      MF_BYCOMMAND | (c.checked ? MF_UNCHECKED : MF_CHECKED));
        // A high word of TRUE in lParam marks the popup as the window menu, as when the system
        // menu opens.
        SendMessageW(MainWindow(), WM_INITMENUPOPUP,
                     reinterpret_cast<WPARAM>(GetSystemMenu(MainWindow(), FALSE)),
                     MAKELPARAM(0, TRUE));
        std::printf("%s: %s\n", c.name, ItemChecked() ? "checked" : "unchecked");
        EXPECT_EQ(ItemChecked(), c.checked) << c.name;
        // Choosing the item flips it. A checked item removes the value, and an unchecked one
        // writes the quoted path, as the expectations below show.
        SendMessageW(MainWindow(), WM_SYSCOMMAND, kStartWithWindowsCommand, 0);
        const std::wstring after = Stored(kRunValueName);
        std::printf("%s, chosen: %s, value %ls\n", c.name, ItemChecked() ? "checked" : "unchecked",
                    after.c_str());
        EXPECT_EQ(ItemChecked(), !c.checked) << c.name;
        EXPECT_EQ(after, c.checked ? L"<none>" : quoted) << c.name;
    }
}

} // namespace
