// The modifier bits to and from the system's other encodings of them.
#include "ui/modifier_keys.h"

const ModifierEncoding kModifierBits = {kModControl, kModShift, kModAlt, kModWin};

int32_t RecodeModifiers(int32_t flags, const ModifierEncoding& from, const ModifierEncoding& to) {
    int32_t recoded = 0;
    for (int k = 0; k < 4; ++k) {
        recoded |= (flags & from[k]) ? to[k] : 0;
    }
    return recoded;
}
