// DimArray: creation, checked element access and copying.
#include "app/dim_array.h"

#include "app/runtime.h"

#include <cstring>

namespace {

// Copies the four bytes out with memcpy, so a header field can be read at any alignment and
// without an aliasing cast.
int32_t ReadInt32(const unsigned char* at) {
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

// The element count is the product of every dimension's size, and the data follows the last size.
// For a block that starts 2, 3, 4, there are two dimensions, count 12, and the data begins at byte
// 4 + 4 * 2 = 12. A null array gives count 0 and null data.
ArrayCount ArrayCountAndData(const DimArray* array) {
    if (array == nullptr) {
        return {0, nullptr};
    }
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<DimArray*>(array));
    const int32_t dimensions = ReadInt32(bytes);
    // With no positive dimension count no sizes follow, so there are zero elements and the data
    // starts right after the count.
    if (dimensions <= 0) {
        return {0, bytes + 4};
    }
    uint32_t count = 1; // 32-bit multiplication, wrapping as the layout defines
    for (int32_t k = 0; k < dimensions; ++k) {
        count *= static_cast<uint32_t>(ReadInt32(bytes + 4 + 4 * k));
    }
    return {static_cast<int32_t>(count), bytes + 4 + 4 * dimensions};
}

// Indexes run from 1 to count. With count 3, index 3 gives offset 2 * width, while index 4 fails 3
// < 3 and raises. A null array has count 0, so every index raises.
void* ElementLocation(const DimArray* array, int32_t index, size_t width) {
    const ArrayCount a = ArrayCountAndData(array);
    // Signed, and computed in 64 bits so index 0x80000000 - 1 cannot wrap.
    if (!(static_cast<int64_t>(index) - 1 < a.count) || index < 1) {
        ReportRuntimeError(kErrorIndexOutOfRange, "array index out of range");
    }
    return a.data + static_cast<size_t>(index - 1) * width;
}

// Builds the one-dimension layout: the header {1, count} (8 bytes), then count * width bytes. For
// example, 3 elements of width 4 make 20 bytes. AllocBlock does not zero, hence the memset.
DimArray* NewVector(int32_t count, size_t width) {
    const uint32_t bytes = 8 + static_cast<uint32_t>(count) * static_cast<uint32_t>(width);
    auto* block = static_cast<unsigned char*>(AllocBlock(bytes));
    const int32_t header[2] = {1, count};
    std::memcpy(block, header, sizeof header);
    std::memset(block + 8, 0, bytes - 8);
    return reinterpret_cast<DimArray*>(block);
}

// The header size is the data's offset from the block's start, 8 for one dimension.
uint32_t ArrayByteSize(const DimArray* array, size_t width) {
    if (array == nullptr) {
        return 0;
    }
    const ArrayCount a = ArrayCountAndData(array);
    const auto* start = reinterpret_cast<const unsigned char*>(array);
    const uint32_t header = static_cast<uint32_t>(a.data - start);
    return header + static_cast<uint32_t>(a.count) * static_cast<uint32_t>(width);
}

// The copy is taken before the old block is freed, so assigning a variable its own array still
// reads live bytes. The copy is byte for byte, so Text elements in it refer to the same text
// blocks as the source's.
void AssignArray(DimArray** variable, const DimArray* source, size_t width) {
    DimArray* copy = nullptr;
    if (source != nullptr) {
        const uint32_t bytes = ArrayByteSize(source, width);
        copy = static_cast<DimArray*>(AllocBlock(bytes));
        std::memcpy(copy, source, bytes);
    }
    FreeBlock(*variable);
    *variable = copy;
}
