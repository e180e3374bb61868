/*
 * Tests the value conversions, text comparison, number/text round trips and block growth against
 * the host runtime's counters. The TextTest fixture resets the host before each test and requires
 * no live block afterwards, so every Text a test makes must be freed or stored back to null. The
 * GrownBlock tests use no fixture and reset the host themselves.
 */
#include "app/grown_block.h"
#include "app/value_rules.h"
#include "tests/host/host_runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cfenv>
#include <cstring>
#include <limits>

namespace {

// Pairs an input double with the int64 that RealToInt64 must return for it.
struct RealCase {
    double value;
    int64_t expected;
};

// In-range values truncate toward zero (2.9 gives 2, -0.5 gives 0) and -2^63 is exact; 2^63 and
// above, anything below -2^63, NaN and both infinities all give INT64_MIN.
TEST(RealToInt64, TruncatesTowardZeroAndSaturatesToSignBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const RealCase cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {65536.0, 65536},
        {4294967295.0, 4294967295LL},
        {9223372036854774784.0, 9223372036854774784LL}, // largest double below 2^63
        {-9223372036854775808.0, INT64_MIN},
        {9223372036854775808.0, INT64_MIN},
        {-9223372036854777856.0, INT64_MIN}, // next double below -2^63
        {nan, INT64_MIN},
        {inf, INT64_MIN},
        {-inf, INT64_MIN},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(RealToInt64(c.value), c.expected) << "value " << c.value;
    }
}

// Under FE_UPWARD a conversion that followed the mode would give 3 for 2.9, and under FE_DOWNWARD
// -3 for -2.9; each mode must still give 2 and -2.
TEST(RealToInt64, IgnoresTheRoundingMode) {
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (int mode : modes) {
        std::fesetround(mode);
        EXPECT_EQ(RealToInt64(2.9), 2) << "mode " << mode;
        EXPECT_EQ(RealToInt64(-2.9), -2) << "mode " << mode;
    }
    // Puts back round-to-nearest so later tests do not run under the last mode set.
    std::fesetround(FE_TONEAREST);
}

// The result is the low 32 bits of the truncated value: 4294967295 is 0xFFFFFFFF, read as -1; 2^31
// becomes INT32_MIN; 2^32 + 5 keeps 5. NaN gives 0, which matches the low 32 bits of INT64_MIN.
TEST(RealToInt32, KeepsTheLowBits) {
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {4294967295.0, -1},
        {2147483648.0, INT32_MIN},
        {-1.0, -1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {4294967296.0 + 5.0, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealToInt32(c.value), c.expected) << "value " << c.value;
    }
}

// Null compares as the empty string. Results must be exactly -1, 0 or 1, and bytes compare as
// unsigned, so 0x80 sorts after 'z'.
TEST(CompareText, NullIsEmptyAndBytesAreUnsigned) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {nullptr, nullptr, 0},
        {nullptr, "", 0},
        {"", nullptr, 0},
        {nullptr, "a", -1},
        {"a", nullptr, 1},
        {"a", "b", -1},
        {"b", "a", 1},
        {"abc", "abc", 0},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"\x80", "z", 1},             // a byte of 128 or more is greater than ASCII
        {"\xC4\xE3", "\xC4\xE4", -1}, // a double-byte character compares by its bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareText(c.a, c.b), c.expected)
            << "a " << (c.a ? c.a : "(null)") << ", b " << (c.b ? c.b : "(null)");
    }
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetHost(); }
    void TearDown() override { EXPECT_EQ(Host().live, 0) << "blocks left after the test"; }
};

TEST_F(TextTest, IntToTextIsPrintfD) {
    const struct {
        int32_t value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {123456, "123456"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        // IntToText allocates a block, and it is freed each pass so the TearDown check sees none
        // live.
        Text text = IntToText(c.value);
        EXPECT_STREQ(text, c.expected) << "value " << c.value;
        FreeBlock(text);
    }
}

// A sign, digits and a fraction are read after leading whitespace. An exponent is read only when
// digits follow it, so "1e" gives 1. Hex, inf and nan give 0. Full-width forms are folded first,
// and a lone lead byte at the end gives 0.
TEST_F(TextTest, TextToNumberReadsLikeAtof) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {nullptr, 0.0},
        {"", 0.0},
        {"abc", 0.0},
        {"42", 42.0},
        {"  \t-17xyz", -17.0},
        {"+3.5e2", 350.0},
        {"1e", 1.0}, // an exponent without digits is not read
        {".5", 0.5},
        {"-.", 0.0},
        {"0x1A", 0.0}, // no hex, as atof of the C library of the day
        {"inf", 0.0},
        {"nan", 0.0},
        {"2147483648", 2147483648.0},
        // Full-width GBK digits and signs fold to ASCII.
        {"\xA3\xB1\xA3\xB2\xA3\xB3", 123.0},
        {"\xA3\xAD\xA3\xB5", -5.0},
        {"\xA1\xA1\xA3\xB9", 9.0}, // full-width space, then 9
        {"\xA3", 0.0},             // a lone lead byte at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToNumber(c.text), c.expected) << "text " << (c.text ? c.text : "(null)");
    }
}

// FoldFullWidth rewrites the buffer in place and returns the new length. Each mapped two-byte pair
// becomes one byte, so the five-byte "a…z" case ends as the three bytes "a0z". Unmapped pairs stay
// as they are, and 16 bytes hold every input.
TEST_F(TextTest, FoldFullWidthMapsEachForm) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\xA3\xA1", "!"},        {"\xA3\xFE", "~"}, {"\xA3\xA0", "\xA3\xA0"},
        {"\xA3\xFF", "\xA3\xFF"}, {"\xA1\xA1", " "}, {"\xA1\xAB", "~"},
        {"\xA1\xEE", "*"},        {"\xA1\xEF", "*"}, {"\xA1\xA2", "\xA1\xA2"},
        {"a\xA3\xB0z", "a0z"},
    };
    for (const auto& c : cases) {
        char buffer[16];
        std::strcpy(buffer, c.in);
        const uint32_t length = FoldFullWidth(buffer);
        EXPECT_STREQ(buffer, c.out);
        EXPECT_EQ(length, std::strlen(c.out));
    }
}

// Any int32, including INT32_MIN and 0x00010002, must come back unchanged through IntToText,
// TextToNumber and RealToInt32.
TEST_F(TextTest, EveryHandleSurvivesTheRoundTrip) {
    const int32_t values[] = {0, 1, -1, 0x00010002, 0x7FFFFFFF, INT32_MIN, -123456789};
    for (int32_t v : values) {
        Text text = IntToText(v);
        EXPECT_EQ(RealToInt32(TextToNumber(text)), v) << "text " << text;
        FreeBlock(text);
    }
}

// Replacing the held text costs exactly one alloc and one free, and the free is the first block.
// The new address differs from it, since the new block exists while the old is still held.
TEST_F(TextTest, StoringATextReleasesTheOldBlockOnce) {
    Text element = nullptr;
    StoreText(&element, MakeText("first", 5));
    const void* first = element;
    EXPECT_EQ(Host().live, 1);
    const int allocsBefore = Host().allocs;
    StoreText(&element, MakeText("second", 6));
    EXPECT_STREQ(element, "second");
    EXPECT_EQ(Host().allocs, allocsBefore + 1);
    ASSERT_EQ(Host().freed.size(), 1u);
    EXPECT_EQ(Host().freed[0], first);
    // The new block existed while the old one was still held.
    EXPECT_NE(static_cast<const void*>(element), first);
    // Storing null releases the held text, so the fixture's TearDown finds no live block.
    StoreText(&element, nullptr);
    EXPECT_EQ(element, nullptr);
}

// A block grows with its elements copied and the old block freed, from none
// as from one that is full.
TEST(GrownBlock, KeepsTheElementsAndFreesTheOldBlock) {
    // No fixture runs here, so the counters are reset by hand.
    ResetHost();
    auto* block = static_cast<int32_t*>(GrownBlock(nullptr, 0, 2, sizeof(int32_t)));
    block[0] = 11;
    block[1] = 22;
    EXPECT_EQ(Host().live, 1);
    // Growing from 2 to 5 copies the two used elements and frees the old block, so live stays 1.
    auto* grown = static_cast<int32_t*>(GrownBlock(block, 2, 5, sizeof(int32_t)));
    EXPECT_EQ(Host().live, 1) << "the old block is freed";
    ASSERT_FALSE(Host().freed.empty());
    EXPECT_EQ(Host().freed.back(), block);
    EXPECT_EQ(grown[0], 11);
    EXPECT_EQ(grown[1], 22);
    grown[4] = 55; // the new room is there
    FreeBlock(grown);
    EXPECT_EQ(Host().live, 0);
}

// The holder grows when full, to the room it is given, and frees its block.
TEST(GrownBlock, TheHolderGrowsWhenFullAndFreesItsBlock) {
    ResetHost();
    GrowingBlock<int32_t> block;
    const struct {
        int32_t item, grownRoom;
        int32_t room, allocs; // after the add
    } adds[] = {{1, 2, 2, 1}, {2, 9, 2, 1}, {3, 5, 5, 2}, {4, 9, 5, 2}};
    for (const auto& a : adds) {
        block.Add(a.item, a.grownRoom);
        EXPECT_EQ(block.room, a.room) << "after " << a.item;
        EXPECT_EQ(Host().allocs, a.allocs) << "after " << a.item;
        EXPECT_EQ(Host().live, 1) << "after " << a.item;
    }
    ASSERT_EQ(block.count, 4);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(block.items[k], k + 1);
    }
    // Free releases the block and zeroes items, count and room, as the checks below confirm.
    block.Free();
    EXPECT_EQ(Host().live, 0);
    EXPECT_TRUE(block.items == nullptr && block.count == 0 && block.room == 0);
}

} // namespace
