// The hotkey service on Win32: registration, delivery of a press to the label
// before the press goes on, and keys that another window already holds.
#include "tests/win32/win32_test_support.h"

#include "app/dim_array.h"
#include "app/globals.h"
#include "ui/window_api.h"
#include "ui/window_definition.h"

namespace {

using HotkeyServiceTest = ToolWindowTest;

int32_t IdOf(int32_t k) {
    return Element<int32_t>(HotkeyIds, k);
}

TEST_F(HotkeyServiceTest, IdsFollowEachOtherAndEachPressReachesTheLabelFirst) {
    ASSERT_NE(IdOf(1), 0);
    EXPECT_EQ(IdOf(2), IdOf(1) + 1);
    EXPECT_EQ(IdOf(3), IdOf(1) + 2);
    EXPECT_GE(IdOf(1), 33001);
    const struct {
        const char* name;
        WPARAM id;
        bool feedback;
        bool visibleAfter;
    } cases[] = {
        {"F3's id", static_cast<WPARAM>(IdOf(3)), true, false},
        {"F3's id again", static_cast<WPARAM>(IdOf(3)), true, true},
        {"an id never issued", 40000, false, true},
        {"below the first id", 33000, false, true},
    };
    for (const auto& c : cases) {
        Recorded().clear();
        // Sent, not posted: the action must be done when the message returns.
        const auto press = [&] {
            SendMessageW(MainWindow(), WM_HOTKEY, c.id, 0);
            return !RecordedLines("feedback").empty();
        };
        if (c.feedback) {
            // Until the service has seen the key up a press is its repeat and
            // does nothing: pressed again until it acts.
            EXPECT_TRUE(WaitFor(press, 3000)) << c.name;
        } else {
            EXPECT_FALSE(press()) << c.name;
        }
        EXPECT_EQ(IsWindowVisible(MainWindow()) != 0, c.visibleAfter) << c.name;
    }
}

// Another window takes F1 first, as another program would.
class HotkeyHeldElsewhereTest : public ToolWindowTest {
  protected:
    void SetUp() override {
        other_ = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(RegisterHotKey(other_, 1, 0, VK_F1));
        ToolWindowTest::SetUp();
    }
    void TearDown() override {
        ToolWindowTest::TearDown();
        UnregisterHotKey(other_, 1);
        DestroyWindow(other_);
    }
    HWND other_ = nullptr;
};

TEST_F(HotkeyHeldElsewhereTest, AKeyAnotherWindowHoldsGetsZero) {
    EXPECT_EQ(IdOf(1), 0);
    EXPECT_NE(IdOf(2), 0);
    EXPECT_NE(IdOf(3), 0);
    Recorded().clear();
    SendMessageW(MainWindow(), WM_HOTKEY, static_cast<WPARAM>(IdOf(2) - 1), 0);
    EXPECT_TRUE(IsWindowVisible(MainWindow())) << "the refused key's number does nothing";
}

TEST_F(HotkeyHeldElsewhereTest, OnlyTheButtonOfTheKeyHeldElsewhereSaysSo) {
    const struct {
        int id;
        const wchar_t* caption;
    } buttons[] = {
        {kChildHideButton, L"隐藏窗口\r\nF1 被占用\r\n见选择按键"},
        {kChildShowButton, L"F2 显示窗口"},
        {kChildHideToolButton, L"F3 隐藏工具"},
    };
    for (const auto& b : buttons) {
        wchar_t caption[64] = {};
        GetWindowTextW(Control(b.id), caption, 64);
        EXPECT_STREQ(caption, b.caption) << "child " << b.id;
    }
}

} // namespace
