// The fixture of the handler tests: a fresh fake runtime and system, the
// globals, the tool's window visible; at the end every block must be back.
#pragma once
#include "app/globals.h"
#include "target/hidden_windows.h"
#include "tests/host/host_runtime.h"
#include "tests/host/host_system.h"
#include "ui/window_api.h"
#include "ui/window_definition.h"

#include <gtest/gtest.h>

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
};
