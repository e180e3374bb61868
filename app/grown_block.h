// A runtime block that grows as elements are added, and the holder of one.
#pragma once
#include "app/runtime.h"

#include <cstdint>

// A block with room for `room` elements of `size` bytes, the first `count`
// copied from `block`, which is freed. `block` may be null when `count` is 0.
void* GrownBlock(void* block, int32_t count, int32_t room, uint32_t size);

// Elements in a runtime block that grows as they are added. Its holder frees
// it with Free; it has no destructor, so a global one is not freed past exit.
template <typename T> struct GrowingBlock {
    T* items = nullptr;
    int32_t count = 0;
    int32_t room = 0;

    // Adds `item`; a full block first grows to room for `grownRoom`.
    void Add(const T& item, int32_t grownRoom) {
        if (count == room) {
            items = static_cast<T*>(GrownBlock(items, count, grownRoom, sizeof(T)));
            room = grownRoom;
        }
        items[count++] = item;
    }
    void Free() {
        FreeBlock(items);
        *this = GrowingBlock();
    }
};
