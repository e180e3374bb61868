// Pictures, mouse pointers and icons made from the program's byte values.
#include "tests/win32/win32_test_support.h"

#include "app/dim_array.h"
#include "app/globals.h"
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "ui/handles_win32.h"
#include "ui/image_constants.h"
#include "ui/window_api.h"
#include "ui/window_definition.h"
#include "ui/window_layer_win32.h"

#include <psapi.h>

#include <cstring>
#include <vector>

namespace {

// The picture box under test is the cross-hair child; every write below goes to its properties.
constexpr int kPicture = kChildCrossHairBox;

class ImageTest : public ToolWindowTest {
  protected:
    // The cursor the box sets for itself, as the system would ask for it.
    HCURSOR BoxCursor() {
        // Cleared first, so the cursor read back can only be one this WM_SETCURSOR chose, not one
        // left from an earlier case.
        SetCursor(nullptr);
        // Sent to the main window with the child's handle as wParam and HTCLIENT with a mouse
        // move, the form the system uses when the pointer is over the child.
        SendMessageW(MainWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(kPicture)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    }
};

// A cursor or icon's hotspot and visible size; made is false, with every other field zero, when no
// icon information could be read.
struct CursorFacts {
    bool made;
    DWORD hotspotX, hotspotY;
    LONG width, height;
};

// GetIconInfo hands back its own copies of the mask and colour bitmaps, so both are deleted here.
// For a monochrome 32x32 cursor the mask is 32x64, and the height is 64 / 2 = 32.
CursorFacts Facts(HCURSOR cursor) {
    CursorFacts f = {false, 0, 0, 0, 0};
    ICONINFO info;
    if (cursor == nullptr || !GetIconInfo(cursor, &info)) {
        return f;
    }
    f.made = true;
    f.hotspotX = info.xHotspot;
    f.hotspotY = info.yHotspot;
    BITMAP mask;
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    f.width = mask.bmWidth;
    // A monochrome cursor keeps its AND and XOR masks in one bitmap of double height.
    f.height = info.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2;
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    DeleteObject(info.hbmMask);
    return f;
}

// Icons go through Facts too, since GetIconInfo reads icons and cursors alike.
TEST_F(ImageTest, TheWindowHasTheProgramIcons) {
    const struct {
        WPARAM which;
        int side;
    } cases[] = {{ICON_BIG, 32}, {ICON_SMALL, 16}};
    for (const auto& c : cases) {
        auto icon = reinterpret_cast<HICON>(SendMessageW(MainWindow(), WM_GETICON, c.which, 0));
        ASSERT_NE(icon, nullptr) << "WM_GETICON " << c.which;
        const CursorFacts f = Facts(icon);
        EXPECT_EQ(f.width, c.side) << "WM_GETICON " << c.which;
        EXPECT_EQ(f.height, c.side) << "WM_GETICON " << c.which;
    }
}

// The cases run in order and each write stays: the first writes nothing, so it checks the pointer
// the box has at rest.
TEST_F(ImageTest, PointerValuesGiveTheirCursors) {
    const struct {
        const char* name;
        const DimArray* value;
        CursorFacts expected;
    } cases[] = {
        {"HandCursor at rest", nullptr, {true, 6, 0, 32, 32}},
        {"CrossHairCursor", CrossHairCursor, {true, 15, 16, 32, 32}},
        {"HandCursor", HandCursor, {true, 6, 0, 32, 32}},
        {"EmptyPicture", EmptyPicture, {false, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // A null value means no write, only a read of the current cursor.
        if (c.value != nullptr) {
            WriteProperty(kMainWindowId, kCrossHairBox, kPropMousePointer, c.value);
        }
        HCURSOR cursor = BoxCursor();
        const CursorFacts f = Facts(cursor);
        // A value that gives no cursor leaves the class arrow. LoadCursorW with no instance
        // returns the shared system arrow, so the handles compare equal.
        if (!c.expected.made) {
            EXPECT_EQ(cursor, LoadCursorW(nullptr, IDC_ARROW)) << c.name << ": the class arrow";
            continue;
        }
        ASSERT_TRUE(f.made) << c.name;
        EXPECT_EQ(f.hotspotX, c.expected.hotspotX) << c.name;
        EXPECT_EQ(f.hotspotY, c.expected.hotspotY) << c.name;
        EXPECT_EQ(f.width, c.expected.width) << c.name;
        EXPECT_EQ(f.height, c.expected.height) << c.name;
    }
}

TEST_F(ImageTest, ShortOrBrokenPointerValuesLeaveTheClassCursor) {
    const ArrayCount cross = ArrayCountAndData(CrossHairCursor);
    // Builds a value by hand: an 8-byte header of two int32s, 1 and n, then n bytes. Twenty-two
    // bytes of the cursor give a 30-byte buffer.
    auto value = [](const unsigned char* bytes, int32_t n) {
        std::vector<unsigned char> v(8 + n);
        const int32_t header[2] = {1, n};
        std::memcpy(v.data(), header, 8);
        std::memcpy(v.data() + 8, bytes, n);
        return v;
    };
    const unsigned char zeros[4] = {};
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"four zero bytes", value(zeros, 4)},
        {"22 bytes of a cursor file", value(cross.data, 22)},
        {"a cursor file cut short", value(cross.data, cross.count - 1)},
    };
    for (const auto& c : cases) {
        // A working cursor is set first, so passing means the broken value replaced it with the
        // class arrow rather than keeping the old cursor.
        WriteProperty(kMainWindowId, kCrossHairBox, kPropMousePointer, CrossHairCursor);
        WriteProperty(kMainWindowId, kCrossHairBox, kPropMousePointer,
                      reinterpret_cast<const DimArray*>(c.bytes.data()));
        EXPECT_EQ(BoxCursor(), LoadCursorW(nullptr, IDC_ARROW)) << c.name;
    }
}

// The process working set; it stays 0 if GetProcessMemoryInfo fails.
size_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// Block and handle counts are taken before any cycle and must return exactly to these values.
TEST_F(ImageTest, ManyWritesLeakNothing) {
    const int32_t blocks = LiveBlockCount();
    const long handles = LiveOwnedHandles();
    auto cycle = [] {
        WriteProperty(kMainWindowId, kCrossHairBox, kPropPicture, EmptyPicture);
        WriteProperty(kMainWindowId, kCrossHairBox, kPropMousePointer, CrossHairCursor);
        WriteProperty(kMainWindowId, kCrossHairBox, kPropPicture, CrossHairCursor);
        WriteProperty(kMainWindowId, kCrossHairBox, kPropMousePointer, HandCursor);
    };
    // The 500 warm-up cycles let first-time allocations settle before the resident size is
    // measured.
    for (int k = 0; k < 500; ++k) {
        cycle();
    }
    ProcessPendingEvents();
    const size_t warm = ResidentBytes();
    for (int k = 0; k < 3000; ++k) {
        cycle();
        // Queued work is run every 100 cycles, so it cannot pile up over the 3000.
        if (k % 100 == 0) {
            ProcessPendingEvents();
        }
    }
    ProcessPendingEvents();
    const size_t after = ResidentBytes();
    EXPECT_EQ(LiveBlockCount(), blocks);
    EXPECT_EQ(LiveOwnedHandles(), handles);
    std::printf("resident after warm-up %u KiB, after 3000 more cycles %u KiB\n",
                static_cast<unsigned>(warm / 1024), static_cast<unsigned>(after / 1024));
    // Each cycle makes two icons and two cursors; a leak of even one would be
    // over a megabyte here.
    EXPECT_LT(after, warm + 1024 * 1024);
}

} // namespace
