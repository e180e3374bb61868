// A runtime block that grows as elements are added.
#pragma once
#include <cstdint>

// A block with room for `room` elements of `size` bytes, the first `count`
// copied from `block`, which is freed. `block` may be null when `count` is 0.
void* GrownBlock(void* block, int32_t count, int32_t room, uint32_t size);
