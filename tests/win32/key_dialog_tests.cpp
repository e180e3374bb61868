// The dialog that chooses the keys, opened from the window menu as the user
// opens it, and driven from a thread of its own while the modal loop runs: its
// layout and texts at two DPIs, refusals and held keys that keep it open, and
// the registry afterwards.
#include "tests/win32/win32_test_support.h"

#include "app/dim_array.h"
#include "app/globals.h"
#include "app/runtime.h"
#include "hotkeys/hotkey_actions.h"
#include "hotkeys/hotkey_system.h"
#include "hotkeys/key_dialog.h"
#include "ui/dpi_scale.h"
#include "ui/window_definition.h"
#include "ui/window_layout_win32.h"
#include "ui/window_state_win32.h"

#include <commctrl.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

#include <string>
#include <vector>

namespace {

int32_t IdOf(int32_t k) {
    return Element<int32_t>(HotkeyIds, k);
}

HWND FindKeyDialog() {
    HWND dialog = FindWindowW(L"#32770", kKeyDialogTitle);
    return dialog != nullptr && GetWindow(dialog, GW_OWNER) == MainWindow() ? dialog : nullptr;
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// What the thread saw and did; read by the test once the dialog is closed.
struct Script {
    void (*steps)(HWND dialog, Script& script);
    HWND main;
    std::vector<std::string> findings;
    bool done = false;
};

void Note(Script& script, const std::string& finding) {
    script.findings.push_back(finding);
}

DWORD WINAPI RunScript(void* parameter) {
    Script& script = *static_cast<Script*>(parameter);
    HWND dialog = nullptr;
    // Up once shown: laid out and filled by then.
    for (int k = 0; k < 500 && (dialog == nullptr || !IsWindowVisible(dialog)); ++k) {
        Sleep(10); // polling another thread's window: no message to wait on
        dialog = FindKeyDialog();
    }
    if (dialog == nullptr || !IsWindowVisible(dialog)) {
        Note(script, "no dialog came up");
    } else {
        script.steps(dialog, script);
        // A dialog the steps left open is closed, so that a failing step ends the test.
        if (IsWindow(dialog)) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
    script.done = true;
    return 0;
}

// Opens the dialog through the window menu's command, as the user's choice
// sends it, and returns once it is closed.
std::vector<std::string> RunDialog(void (*steps)(HWND, Script&)) {
    Script script{steps, MainWindow(), {}, false};
    UniqueKernelHandle thread(CreateThread(nullptr, 0, RunScript, &script, 0, nullptr));
    SendMessageW(MainWindow(), WM_SYSCOMMAND, kChooseKeysCommand, 0);
    WaitForSingleObject(thread.get(), 10000);
    EXPECT_TRUE(script.done);
    return script.findings;
}

void SetKey(HWND dialog, int k, BYTE key, BYTE flags) {
    SendMessageW(GetDlgItem(dialog, kKeyDialogFirstKey + k), HKM_SETHOTKEY, MAKEWORD(key, flags),
                 0);
}

// OK pressed; what the dialog then says, or "closed".
std::string PressOk(HWND dialog) {
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    if (!IsWindow(dialog) || !IsWindowVisible(dialog)) {
        return "closed";
    }
    const std::wstring text = TextOf(GetDlgItem(dialog, kKeyDialogMessage));
    char utf8[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

// Every text of the dialog whole inside its control, in the control's font.
void CheckTextsWhole(HWND dialog, Script& script) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = TextOf(child);
        wchar_t className[32] = {};
        GetClassNameW(child, className, 32);
        if (text.empty() || lstrcmpiW(className, HOTKEY_CLASSW) == 0) {
            continue;
        }
        RECT client;
        GetClientRect(child, &client);
        RECT need = client;
        HDC dc = GetDC(child);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        if (need.right > client.right || need.bottom > client.bottom) {
            Note(script, "control " + std::to_string(GetDlgCtrlID(child)) + " needs " +
                             std::to_string(need.right) + "x" + std::to_string(need.bottom) +
                             ", has " + std::to_string(client.right) + "x" +
                             std::to_string(client.bottom));
        }
    }
}

using KeyDialogTest = ToolWindowTest;

// The definition's items end the window menu, in its order, after a separator.
TEST_F(KeyDialogTest, TheWindowMenuHasTheItemsAfterASeparator) {
    const WindowDefinition& d = *FindWindowDefinition(kMainWindowId);
    HMENU menu = GetSystemMenu(MainWindow(), FALSE);
    const int first = GetMenuItemCount(menu) - d.menuItemCount;
    ASSERT_GE(first, 1);
    for (int k = 0; k < d.menuItemCount; ++k) {
        EXPECT_EQ(GetMenuItemID(menu, first + k), static_cast<UINT>(d.menuItems[k].command));
        wchar_t caption[32] = {};
        GetMenuStringW(menu, first + k, caption, 32, MF_BYPOSITION);
        EXPECT_STREQ(caption, d.menuItems[k].caption);
    }
    MENUITEMINFOW separator = {};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, first - 1, TRUE, &separator);
    EXPECT_NE(separator.fType & MFT_SEPARATOR, 0u);
}

RECT RectIn(HWND dialog, HWND control) {
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A line for each action, in the actions' order, one below the other: its
// name, its hotkey field to the right, the note of a Win beside that; the
// message below the last line.
void CheckLines(HWND dialog, Script& script) {
    LONG above = 0; // the bottom of the line before
    for (int k = 0; k < kActionCount; ++k) {
        const std::string line = "line " + std::to_string(k) + ": ";
        const HWND label = GetDlgItem(dialog, kKeyDialogFirstLabel + k);
        const HWND field = GetDlgItem(dialog, kKeyDialogFirstKey + k);
        const HWND win = GetDlgItem(dialog, kKeyDialogFirstWin + k);
        if (label == nullptr || field == nullptr || win == nullptr) {
            Note(script, line + "a control is missing");
            continue;
        }
        char name[64] = {};
        WideCharToMultiByte(CP_UTF8, 0, TextOf(label).c_str(), -1, name, sizeof name, nullptr,
                            nullptr);
        wchar_t className[32] = {};
        GetClassNameW(field, className, 32);
        const RECT l = RectIn(dialog, label), f = RectIn(dialog, field), w = RectIn(dialog, win);
        if (std::string(name) != kHotkeyActions[k].name || lstrcmpiW(className, HOTKEY_CLASSW)) {
            Note(script, line + "label " + name + " with a field of class " +
                             std::string(className, className + lstrlenW(className)));
        }
        if (l.right > f.left || f.right > w.left || l.top != f.top || f.top != w.top ||
            l.top < above) {
            Note(script, line + "label at " + std::to_string(l.left) + "," + std::to_string(l.top) +
                             ", field at " + std::to_string(f.left) + "," + std::to_string(f.top) +
                             ", the line above ends at " + std::to_string(above));
        }
        above = f.bottom;
    }
    const RECT message = RectIn(dialog, GetDlgItem(dialog, kKeyDialogMessage));
    if (message.top < above) {
        Note(script, "the message at " + std::to_string(message.top) + ", over the lines");
    }
}

// At the window's DPI: the client area and the font scale, a line per action,
// every text whole.
TEST_F(KeyDialogTest, FilledWithTheKeysInUseAndLaidOutForTheWindowsDpi) {
    for (UINT dpi : {96u, 144u}) {
        g_window.dpi = dpi;
        MakeProgramFont();
        const std::vector<std::string> found = RunDialog([](HWND dialog, Script& script) {
            RECT client;
            GetClientRect(dialog, &client);
            Note(script,
                 "client " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
            Note(script, std::string("modal ") + (IsWindowEnabled(script.main) ? "no" : "yes"));
            CheckLines(dialog, script);
            for (int k = 0; k < 3; ++k) {
                const LRESULT value =
                    SendMessageW(GetDlgItem(dialog, kKeyDialogFirstKey + k), HKM_GETHOTKEY, 0, 0);
                Note(script, "key " + std::to_string(value));
            }
            // The longest message the dialog shows, whole too.
            SetKey(dialog, 1, 'A', HOTKEYF_SHIFT);
            PressOk(dialog);
            CheckTextsWhole(dialog, script);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        const int width = ScaleForDpi(kKeyDialogWidth, static_cast<int>(dpi));
        const int height = ScaleForDpi(kKeyDialogHeight, static_cast<int>(dpi));
        const std::vector<std::string> expected = {"client " + std::to_string(width) + "x" +
                                                       std::to_string(height),
                                                   "modal yes", "key 112", "key 113", "key 114"};
        EXPECT_EQ(found, expected) << "at " << dpi << " DPI";
    }
    g_window.dpi = 96;
    MakeProgramFont();
    EXPECT_EQ(IdOf(2), IdOf(1) + 1) << "Cancel changed nothing";
}

std::string Number(long value) {
    return std::to_string(value);
}

// What the dialog's layout is at its DPI: the client area, OK's box in it and
// the height of its controls' font.
std::string LayoutOf(HWND dialog) {
    RECT client, ok;
    GetClientRect(dialog, &client);
    const HWND button = GetDlgItem(dialog, IDOK);
    GetWindowRect(button, &ok);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
    LOGFONTW face = {};
    const auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    GetObjectW(font, sizeof face, &face);
    return "client " + Number(client.right) + "x" + Number(client.bottom) + ", OK at " +
           Number(ok.left) + "," + Number(ok.top) + " " + Number(ok.right - ok.left) + "x" +
           Number(ok.bottom - ok.top) + ", font " + Number(face.lfHeight);
}

std::string ExpectedLayout(int dpi) {
    LOGFONTW stock = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    // OK's row: 24 high, 12 pixels above the bottom, below however many lines.
    const ScaledBox ok = ScaleBoxForDpi(172, kKeyDialogHeight - 36, 60, 24, dpi);
    return "client " + Number(ScaleForDpi(kKeyDialogWidth, dpi)) + "x" +
           Number(ScaleForDpi(kKeyDialogHeight, dpi)) + ", OK at " + Number(ok.left) + "," +
           Number(ok.top) + " " + Number(ok.width) + "x" + Number(ok.height) + ", font " +
           Number(MulDiv(stock.lfHeight, dpi, 96));
}

// The tool's window moving to another scale makes its own font again; the
// dialog's font is its own and stays. The dialog's own move to another scale
// lays it out again from its rows, at each DPI.
TEST_F(KeyDialogTest, ItsFontOutlivesTheToolsScaleChangeAndItLaysItselfOutAtItsOwn) {
    g_window.dpi = 144;
    MakeProgramFont();
    const std::vector<std::string> found = RunDialog([](HWND dialog, Script& script) {
        RECT tool;
        GetWindowRect(script.main, &tool);
        SendMessageW(script.main, WM_DPICHANGED, MAKEWPARAM(120, 120),
                     reinterpret_cast<LPARAM>(&tool));
        const auto font = reinterpret_cast<HFONT>(
            SendMessageW(GetDlgItem(dialog, kKeyDialogFirstKey), WM_GETFONT, 0, 0));
        Note(script, std::string("font after the tool's change: ") +
                         (GetObjectType(font) == OBJ_FONT ? "alive" : "deleted"));
        Note(script, LayoutOf(dialog));
        for (WORD dpi : {120, 144, 192, 96}) {
            RECT at;
            GetWindowRect(dialog, &at);
            SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                         reinterpret_cast<LPARAM>(&at));
            Note(script, LayoutOf(dialog));
        }
        // Made by hand: no rectangle, or a DPI no monitor has. Nothing changes.
        RECT at;
        GetWindowRect(dialog, &at);
        SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
        SendMessageW(dialog, WM_DPICHANGED, 0, reinterpret_cast<LPARAM>(&at));
        Note(script, LayoutOf(dialog));
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    g_window.dpi = 96;
    MakeProgramFont();
    EXPECT_EQ(found, (std::vector<std::string>{"font after the tool's change: alive",
                                               ExpectedLayout(144), ExpectedLayout(120),
                                               ExpectedLayout(144), ExpectedLayout(192),
                                               ExpectedLayout(96), ExpectedLayout(96)}));
}

BOOL CALLBACK CollectKeyDialog(HWND hwnd, LPARAM list) {
    wchar_t title[16] = {};
    GetWindowTextW(hwnd, title, 16);
    if (IsWindowVisible(hwnd) && lstrcmpW(title, kKeyDialogTitle) == 0) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    }
    return TRUE;
}

// The dialogs of the tool's thread with the key dialog's title.
std::vector<HWND> KeyDialogs() {
    std::vector<HWND> found;
    EnumThreadWindows(GetWindowThreadProcessId(MainWindow(), nullptr), CollectKeyDialog,
                      reinterpret_cast<LPARAM>(&found));
    return found;
}

// The window menu's command again while the dialog is open: no second dialog
// (the first would no longer take the tool's keys), the open one comes first.
TEST_F(KeyDialogTest, ASecondCommandBringsTheOpenDialogToTheFront) {
    const std::vector<std::string> found = RunDialog([](HWND dialog, Script& script) {
        PostMessageW(script.main, WM_SYSCOMMAND, kChooseKeysCommand, 0);
        // Handled in order after the command: the field then holds F9.
        PostMessageW(GetDlgItem(dialog, kKeyDialogFirstKey), HKM_SETHOTKEY, VK_F9, 0);
        for (int k = 0; k < 500 && SendMessageW(GetDlgItem(dialog, kKeyDialogFirstKey),
                                                HKM_GETHOTKEY, 0, 0) != VK_F9;
             ++k) {
            Sleep(10); // another thread's dialog: no message to wait on
        }
        std::vector<HWND> open = KeyDialogs();
        Note(script, "dialogs " + Number(static_cast<long>(open.size())));
        Note(script, std::string("the first in front: ") +
                         (GetForegroundWindow() == dialog ? "yes" : "no"));
        // A second one is closed first, so that the first one's loop ends.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (*it != dialog) {
                SendMessageW(*it, WM_COMMAND, IDCANCEL, 0);
            }
        }
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(found, (std::vector<std::string>{"dialogs 1", "the first in front: yes"}));
}

// Another window of this process holds Ctrl+Alt+J, as another program would.
class KeyDialogHeldTest : public ToolWindowTest {
  protected:
    void SetUp() override {
        holder_ = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_TRUE(RegisterHotKey(holder_, 1, MOD_CONTROL | MOD_ALT, 'J'));
        ToolWindowTest::SetUp();
    }
    void TearDown() override {
        ToolWindowTest::TearDown();
        UnregisterHotKey(holder_, 1);
        DestroyWindow(holder_);
        RegDeleteKeyW(HKEY_CURRENT_USER, kStoredSubKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, kStoredKeysPath);
    }
    static constexpr const wchar_t* kStoredSubKey = L"Software\\WindowHider\\Other";
    HWND holder_ = nullptr;
};

bool StoredKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStoredKeysPath, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

DWORD StoredValue(const wchar_t* name) {
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStoredKeysPath, 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
    }
    return type == REG_DWORD ? value : 0;
}

TEST_F(KeyDialogHeldTest, RefusedAndHeldKeysKeepTheDialogOpenAndTheOldKeys) {
    ASSERT_FALSE(StoredKeyExists()) << "nothing is written at start";
    const int32_t f1 = IdOf(1);
    const std::vector<std::string> found = RunDialog([](HWND dialog, Script& script) {
        const struct {
            BYTE key, flags;
        } tries[] = {
            {'H', 0},                             // a plain letter
            {VK_F12, 0},                          // F12
            {VK_F3, 0},                           // the tool's hiding has F3
            {'J', HOTKEYF_CONTROL | HOTKEYF_ALT}, // held by the other window
            {'K', HOTKEYF_CONTROL | HOTKEYF_ALT}, // free
        };
        for (const auto& t : tries) {
            SetKey(dialog, 0, t.key, t.flags);
            Note(script, PressOk(dialog));
        }
    });
    const std::vector<std::string> expected = {
        "“隐藏窗口”：H 不带 Ctrl、Alt 或 Win：它会拿走所有程序里的这个键。",
        "“隐藏窗口”：F12 由系统留给调试程序。",
        "“隐藏工具”：F3 已用于“隐藏窗口”。",
        "“隐藏窗口”：Ctrl+Alt+J 已被另一个程序占用，仍用原来的键。",
        "closed",
    };
    // Wine names Ctrl "Control"; Windows "Ctrl": the names are the system's.
    std::vector<std::string> named = found;
    for (std::string& line : named) {
        const size_t at = line.find("Control+");
        if (at != std::string::npos) {
            line.replace(at, 7, "Ctrl");
        }
    }
    EXPECT_EQ(named, expected);
    EXPECT_NE(IdOf(1), f1) << "Ctrl+Alt+K took hiding over";
    EXPECT_NE(IdOf(1), 0);
    EXPECT_EQ(StoredValue(kHotkeyActions[0].valueName), 0x54Bu) << "Ctrl+Alt+K is kept";
    EXPECT_EQ(StoredValue(kHotkeyActions[1].valueName), 0u) << "a default is not kept";
    // F1 is free again: another window can take it now.
    EXPECT_TRUE(RegisterHotKey(holder_, 2, 0, VK_F1));
    UnregisterHotKey(holder_, 2);

    // 恢复默认 and OK: F1 again, and the registry holds nothing of the tool's.
    const std::vector<std::string> restored = RunDialog([](HWND dialog, Script& script) {
        SendMessageW(dialog, WM_COMMAND, kKeyDialogRestore, 0);
        Note(script, "key " + std::to_string(SendMessageW(GetDlgItem(dialog, kKeyDialogFirstKey),
                                                          HKM_GETHOTKEY, 0, 0)));
        Note(script, PressOk(dialog));
    });
    EXPECT_EQ(restored, (std::vector<std::string>{"key 112", "closed"}));
    EXPECT_FALSE(StoredKeyExists());
    EXPECT_FALSE(RegisterHotKey(holder_, 2, 0, VK_F1)) << "F1 is the tool's again";
}

// One key for hiding and showing: taken once, for both, and each action's
// value kept; the tool's hiding still has a key of its own. 恢复默认 lets it go.
TEST_F(KeyDialogHeldTest, OneKeyForHidingAndShowingIsTakenOnceForBoth) {
    const std::vector<std::string> found = RunDialog([](HWND dialog, Script& script) {
        const struct {
            int second; // the field that gets Ctrl+Alt+K after hiding's
            const char* what;
        } tries[] = {{2, "for the tool's hiding too"}, {1, "for showing too"}};
        for (const auto& t : tries) {
            SetKey(dialog, 0, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT);
            SetKey(dialog, t.second, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT);
            Note(script, std::string(t.what) + ": " + PressOk(dialog));
            if (t.second == 2) {
                SetKey(dialog, 2, VK_F3, 0);
            }
        }
    });
    std::vector<std::string> named = found;
    for (std::string& line : named) {
        const size_t at = line.find("Control+");
        if (at != std::string::npos) {
            line.replace(at, 7, "Ctrl");
        }
    }
    EXPECT_EQ(named, (std::vector<std::string>{
                         "for the tool's hiding too: “隐藏工具”：Ctrl+Alt+K 已用于“隐藏窗口”。",
                         "for showing too: closed"}));
    EXPECT_NE(IdOf(1), 0);
    EXPECT_EQ(IdOf(1), IdOf(2)) << "one registration for both";
    EXPECT_NE(IdOf(3), IdOf(1));
    EXPECT_EQ(StoredValue(kHotkeyActions[0].valueName), 0x54Bu);
    EXPECT_EQ(StoredValue(kHotkeyActions[1].valueName), 0x54Bu);
    EXPECT_FALSE(RegisterHotKey(holder_, 2, MOD_CONTROL | MOD_ALT, 'K'))
        << "Ctrl+Alt+K is the tool's";
    EXPECT_TRUE(RegisterHotKey(holder_, 3, 0, VK_F1)) << "F1 is free";
    EXPECT_TRUE(RegisterHotKey(holder_, 4, 0, VK_F2)) << "F2 is free";
    UnregisterHotKey(holder_, 3);
    UnregisterHotKey(holder_, 4);

    const std::vector<std::string> restored = RunDialog([](HWND dialog, Script& script) {
        SendMessageW(dialog, WM_COMMAND, kKeyDialogRestore, 0);
        Note(script, PressOk(dialog));
    });
    EXPECT_EQ(restored, std::vector<std::string>{"closed"});
    EXPECT_NE(IdOf(1), IdOf(2));
    EXPECT_TRUE(RegisterHotKey(holder_, 2, MOD_CONTROL | MOD_ALT, 'K')) << "Ctrl+Alt+K let go";
    UnregisterHotKey(holder_, 2);
    EXPECT_FALSE(StoredKeyExists());
}

// The program's key holds something else too (a sub-key): 恢复默认 still
// removes the tool's values, and the key stays for what else is in it.
// Win+H stored: the hotkey control shows H alone, and the dialog says Win
// beside it until the user changes that field.
class KeyDialogWinTest : public KeyDialogHeldTest {
  protected:
    void SetUp() override {
        HKEY key = nullptr;
        const DWORD winH = 0x848;
        RegCreateKeyExW(HKEY_CURRENT_USER, kStoredKeysPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr);
        RegSetValueExW(key, kHotkeyActions[0].valueName, 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&winH), sizeof winH);
        RegCloseKey(key);
        KeyDialogHeldTest::SetUp();
    }
};

TEST_F(KeyDialogWinTest, AStoredWinKeyIsSaidBesideItsField) {
    const std::vector<std::string> found = RunDialog([](HWND dialog, Script& script) {
        const auto beside = [dialog](int k) {
            const std::wstring text = TextOf(GetDlgItem(dialog, kKeyDialogFirstWin + k));
            return std::string(text.begin(), text.end());
        };
        Note(script, "hide: " + beside(0) + ", show: " + beside(1));
        // The user types J into the field: the Win it held is gone.
        SendMessageW(GetDlgItem(dialog, kKeyDialogFirstKey), WM_KEYDOWN, 'J', 0);
        Note(script, "after J: " + beside(0));
        SendMessageW(dialog, WM_COMMAND, kKeyDialogRestore, 0);
        SetKey(dialog, 0, 'H', 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(found, (std::vector<std::string>{"hide: + Win, show: ", "after J: "}));
    // Left as it was, OK keeps Win+H.
    EXPECT_EQ(RunDialog([](HWND dialog, Script& script) { Note(script, PressOk(dialog)); }),
              std::vector<std::string>{"closed"});
    EXPECT_EQ(StoredValue(kHotkeyActions[0].valueName), 0x848u);
}

TEST_F(KeyDialogHeldTest, TheDefaultsComeBackWhateverElseTheKeyHolds) {
    const auto choose = [](HWND dialog, Script& script) {
        SetKey(dialog, 0, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT);
        Note(script, PressOk(dialog));
    };
    const auto restore = [](HWND dialog, Script& script) {
        SendMessageW(dialog, WM_COMMAND, kKeyDialogRestore, 0);
        Note(script, PressOk(dialog));
    };
    EXPECT_EQ(RunDialog(choose), std::vector<std::string>{"closed"});
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kStoredSubKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &sub, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(sub);
    EXPECT_EQ(StoredValue(kHotkeyActions[0].valueName), 0x54Bu);
    EXPECT_EQ(RunDialog(restore), std::vector<std::string>{"closed"});
    EXPECT_EQ(StoredValue(kHotkeyActions[0].valueName), 0u) << "the chosen key is no longer kept";
    EXPECT_TRUE(StoredKeyExists()) << "the key stays for its sub-key";
    // Without the sub-key the next 恢复默认 takes the key too.
    RegDeleteKeyW(HKEY_CURRENT_USER, kStoredSubKey);
    EXPECT_EQ(RunDialog(choose), std::vector<std::string>{"closed"});
    EXPECT_EQ(RunDialog(restore), std::vector<std::string>{"closed"});
    EXPECT_FALSE(StoredKeyExists());
}

} // namespace
