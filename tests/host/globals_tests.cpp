/*
 * Checks the program's globals against the fake runtime: InitGlobals allocates four blocks with
 * the expected element counts and zeroed values, and ReleaseGlobals frees them and any text still
 * stored, in a set order, leaving no live block. ArrayCountAndData is checked on each block
 * layout, AssignArray on copying a constant array, and an out-of-range Element on ending the
 * process. The last test runs StartProgram and checks its call order, its rounding mode, the
 * globals seen while the window loads and the single run of the exit callback. ResetHost before
 * each test empties the counts and logs.
 */
#include "app/globals.h"
#include "app/start.h"
#include "tests/host/host_runtime.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <string>
#include <vector>

namespace {

class GlobalsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetHost(); }
};

TEST_F(GlobalsTest, InitGlobalsGivesTheStartingValues) {
    InitGlobals();
    // Four blocks, the arrays listed in the next test; the empty texts add no block of their own.
    EXPECT_EQ(Host().live, 4);
    const struct {
        const char* name;
        const DimArray* array;
        int32_t count;
    } arrays[] = {{"HotkeyIds", HotkeyIds, kActionCount},
                  {"HotkeyActions", HotkeyActions, kActionCount},
                  {"TargetHandleText", TargetHandleText, 2}};
    for (const auto& a : arrays) {
        EXPECT_EQ(ArrayCountAndData(a.array).count, a.count) << a.name;
    }
    // Indexes start at 1, so 1 through kActionCount are the valid ones.
    for (int32_t k = 1; k <= kActionCount; ++k) {
        EXPECT_EQ(Element<int32_t>(HotkeyIds, k), 0) << "HotkeyIds " << k;
        EXPECT_EQ(Element<Subroutine>(HotkeyActions, k), nullptr) << "HotkeyActions " << k;
    }
    for (int32_t k = 1; k <= 2; ++k) {
        EXPECT_EQ(CompareText(Element<Text>(TargetHandleText, k), ""), 0) << "text " << k;
    }
    EXPECT_EQ(TargetRect->left | TargetRect->top | TargetRect->right | TargetRect->bottom, 0);
    EXPECT_EQ(PickActive, 0);
    ReleaseGlobals();
    EXPECT_EQ(Host().live, 0);
}

TEST_F(GlobalsTest, ReleaseGlobalsFreesExactlyTheTextsStillHeld) {
    InitGlobals();
    StoreText(&Element<Text>(TargetHandleText, 1), MakeText("1234", 4));
    StoreText(&Element<Text>(TargetHandleText, 1), MakeText("5678", 4)); // releases "1234"
    const void* held = Element<Text>(TargetHandleText, 1);
    const void* arrays[] = {HotkeyIds, HotkeyActions, TargetHandleText, TargetRect};
    // Cleared so that only ReleaseGlobals' frees are compared; the released "1234" would otherwise
    // come first.
    Host().freed.clear();
    ReleaseGlobals();
    EXPECT_EQ(Host().live, 0);
    // The text still held is freed after HotkeyActions and just before TargetHandleText, the array
    // that holds it; "1234" is not freed again.
    const std::vector<const void*> expected = {arrays[0], arrays[1], held, arrays[2], arrays[3]};
    EXPECT_EQ(Host().freed, expected);
}

TEST_F(GlobalsTest, ArrayCountAndDataOfEachLayout) {
    const int32_t zeroDimensions[] = {0, 99};
    // Layout: a dimension count, one size per dimension, then the data, so 2 x 3 puts the data at
    // 4 + 2 * 4 = 12 bytes with 6 elements; with no dimensions the data follows the count at 4 and
    // the 99 is not taken as a size.
    const int32_t twoByThree[] = {2, 2, 3, 0, 0, 0, 0, 0, 0};
    const int32_t wrapping[] = {2, 0x10000, 0x10000}; // 2^32 wraps to 0 in 32 bits
    // A null array counts as empty.
    EXPECT_EQ(ArrayCountAndData(nullptr).count, 0);
    const struct {
        const char* name;
        const int32_t* block;
        int32_t count;
        int dataOffset;
    } cases[] = {
        {"dimension count 0", zeroDimensions, 0, 4},
        {"2 x 3", twoByThree, 6, 12},
        {"wrapping product", wrapping, 0, 12},
    };
    for (const auto& c : cases) {
        const ArrayCount a = ArrayCountAndData(reinterpret_cast<const DimArray*>(c.block));
        EXPECT_EQ(a.count, c.count) << c.name;
        EXPECT_EQ(a.data - reinterpret_cast<const unsigned char*>(c.block), c.dataOffset) << c.name;
    }
}

TEST_F(GlobalsTest, WholeArrayAssignmentCopiesAndReleasesTheOld) {
    struct {
        int32_t dimensions, size;
        Subroutine elements[3];
    } static const constant = {1, 3, {&ResetHost, nullptr, &HostShutdown}};
    DimArray* variable = NewVector(3, sizeof(Subroutine));
    const void* old = variable;
    // The constant's bytes go into a fresh block and the old variable block is freed.
    AssignArray(&variable, reinterpret_cast<const DimArray*>(&constant), sizeof(Subroutine));
    EXPECT_NE(static_cast<const void*>(variable), static_cast<const void*>(&constant));
    // Eight header bytes, the dimension count and one size, plus three elements.
    EXPECT_EQ(ArrayByteSize(variable, sizeof(Subroutine)), 8 + 3 * sizeof(Subroutine));
    EXPECT_EQ(std::memcmp(variable, &constant, sizeof constant), 0);
    ASSERT_EQ(Host().freed.size(), 1u);
    EXPECT_EQ(Host().freed[0], old);
    // Releasing a constant is ignored, as the runtime promises.
    FreeBlock(const_cast<void*>(static_cast<const void*>(&constant)));
    // Only the copy is still live: the constant's release changed no count.
    EXPECT_EQ(Host().live, 1);
    FreeBlock(variable);
}

using GlobalsDeathTest = GlobalsTest;

TEST_F(GlobalsDeathTest, AnIndexPastTheEndIsFatal) {
    InitGlobals();
    EXPECT_EQ(Element<int32_t>(HotkeyIds, kActionCount), 0); // the last element is valid
    // TargetHandleText has two elements, so 3 is past the end and 0 and below come before the
    // start.
    const int32_t badIndexes[] = {3, 0, -1, INT32_MIN};
    for (int32_t index : badIndexes) {
        // In the child the error report clears the exit callback and exits with 255, so
        // ReleaseGlobals never runs there and HostShutdown would be reached only if the index were
        // accepted.
        EXPECT_EXIT(
            {
                SetExitCallback(ReleaseGlobals);
                Element<Text>(TargetHandleText, index);
                HostShutdown();
            },
            ::testing::ExitedWithCode(255), "runtime error 1")
            << "index " << index;
    }
    // The child's exit leaves this process's globals in place.
    ReleaseGlobals();
}

TEST_F(GlobalsTest, StartProgramRunsInOrderAndGlobalsExistForTheCreatedEvent) {
    // Static because onLoadWindow is a plain function pointer, which a lambda can become only
    // without captures.
    static int countSeenAtLoad;
    countSeenAtLoad = -1;
    Host().onLoadWindow = [] { countSeenAtLoad = ArrayCountAndData(HotkeyIds).count; };
    // Upward rounding set first, so the check below shows StartProgram selects round-to-nearest.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(StartProgram(), 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    // The windows of ended runs come back while the window loads, before it exists.
    const std::vector<std::string> expected = {"InitRuntime", "SetExitCallback",
                                               "LoadWindow 1375797249", "ShowWindowsOfEndedRuns",
                                               "RunMessageLoop"};
    EXPECT_EQ(Host().calls, expected);
    EXPECT_EQ(countSeenAtLoad, kActionCount);
    // The four global blocks are still held once StartProgram returns.
    EXPECT_EQ(Host().live, 4);
    HostShutdown();
    EXPECT_EQ(Host().live, 0);
    HostShutdown(); // the callback runs once only
    // Four frees in all: the second shutdown freed nothing.
    EXPECT_EQ(Host().frees, 4);
}

} // namespace
