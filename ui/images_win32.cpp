// Pictures, pointers and the program icon made from byte values on Win32.
#include "ui/images.h"

#include "app/runtime.h"
#include "ui/dpi_scale.h"
#include "ui/image_parse.h"

#include <cstring>

namespace {
// The resource format version that CreateIconFromResourceEx expects for icons and cursors.
constexpr DWORD kIconVersion = 0x00030000;
}

HICON MakePictureFromValue(const DimArray* value, int dpi) {
    IconImage image;
    if (!FindPictureImage(BytesOf(value), &image)) {
        return nullptr;
    }
    // The system call takes a non-const pointer.
    auto* bits = const_cast<PBYTE>(image.bits);
    HICON icon = CreateIconFromResourceEx(bits, image.size, TRUE, kIconVersion,
                                          ScaleForDpi(image.width, dpi),
                                          ScaleForDpi(image.height, dpi), LR_DEFAULTCOLOR);
    // If the sized call fails, this retries at the system's default size, except for 16-bit
    // images.
    if (icon == nullptr && image.bitCount != 16) {
        icon = CreateIconFromResource(bits, image.size, TRUE, kIconVersion);
    }
    return icon;
}

HCURSOR MakeCursorFromValue(const DimArray* value, int dpi) {
    CursorImage cursor;
    if (!FindCursorImage(BytesOf(value), &cursor)) {
        return nullptr;
    }
    // A cursor resource starts with its hotspot, then the image.
    const uint32_t size = cursor.image.size + 4;
    // The image is copied after a 4-byte prefix; the buffer is freed once the call returns.
    auto* buffer = static_cast<unsigned char*>(AllocBlock(size));
    // Two 16-bit values in memory order, as the cursor resource's prefix.
    const uint16_t hotspot[2] = {cursor.hotspotX, cursor.hotspotY};
    std::memcpy(buffer, hotspot, sizeof hotspot);
    std::memcpy(buffer + 4, cursor.image.bits, cursor.image.size);
    HCURSOR made =
        CreateIconFromResourceEx(buffer, size, FALSE, kIconVersion, ScaleForDpi(cursor.width, dpi),
                                 ScaleForDpi(cursor.height, dpi), LR_DEFAULTCOLOR);
    FreeBlock(buffer);
    return made;
}

HICON LoadProgramIcon(int size) {
    // Loads the resource named DEFAULT_ICON from the running executable, at size by size pixels.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"DEFAULT_ICON", IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
}
