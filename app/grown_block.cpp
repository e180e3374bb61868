// A runtime block that grows: a new block, the elements copied, the old freed.
#include "app/grown_block.h"

#include "app/runtime.h"

#include <cstring>

void* GrownBlock(void* block, int32_t count, int32_t room, uint32_t size) {
    void* grown = AllocBlock(static_cast<uint32_t>(room) * size);
    if (count != 0) {
        std::memcpy(grown, block, static_cast<uint32_t>(count) * size);
    }
    FreeBlock(block);
    return grown;
}
