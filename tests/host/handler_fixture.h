// The fixture of the handler tests: a fresh fake runtime and system, the
// globals, the tool's window visible; at the end every block must be back.
#pragma once
#include "app/globals.h"
#include "target/hidden_windows.h"
#include "tests/host/host_runtime.h"
#include "tests/host/host_system.h"
#include "ui/window_api.h"
#include "ui/window_events.h"
#include "ui/window_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

class HandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHost();
        ResetSystem();
        InitGlobals();
        PickActive = 0;
        System().properties[{kWindowRecordId, kPropVisible}] = 1;
    }
    void TearDown() override {
        ShowEveryRememberedWindow();
        ReleaseGlobals();
        EXPECT_EQ(Host().live, 0) << "blocks left behind";
    }
    // Between a table's cases: a fresh tool and fresh windows, as a test of its
    // own would have.
    void Refresh() {
        TearDown();
        SetUp();
    }
    // A drag from the cross-hair onto the window, as the user makes it.
    static void Pick(WindowHandle window) {
        OnPickPress(1, 1, 0);
        System().underPointer = window;
        OnPickMove(65535, 3, 0);
        OnPickRelease(65535, 3, 0);
    }
    static int32_t Prop(int32_t record, int32_t number) {
        return System().properties[{record, number}];
    }
    static bool Visible(WindowHandle w) { return System().windows[w].visible; }
    // How many of the fake's windows the tool remembers as hidden by it.
    static int32_t RememberedHidden() {
        int32_t count = 0;
        for (const auto& w : System().windows) {
            count += IsRememberedHidden(w.first) ? 1 : 0;
        }
        return count;
    }
    static bool Logged(const std::string& line) {
        const auto& log = System().log;
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};
