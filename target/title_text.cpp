// How a picked window's title is shown: the cut and the UTF-8 form.
#include "target/title_text.h"

namespace {

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units of the character at `at`: 2 for a whole surrogate pair, 0 for a
// high half whose low half is not there, else 1.
int32_t CharacterUnits(const char16_t* title, int32_t length, int32_t at) {
    if (!IsHigh(title[at])) {
        return 1;
    }
    if (at + 1 < length && IsLow(title[at + 1])) {
        return 2;
    }
    return at + 1 == length ? 0 : 1; // cut off at the end, or a lone half inside
}

} // namespace

int32_t TitleUnitsToShow(const char16_t* title, int32_t length, int32_t byteLimit,
                         int32_t (*ansiLength)(const char16_t* character, int32_t units)) {
    int32_t at = 0;
    int32_t bytes = 0;
    while (at < length) {
        const int32_t units = CharacterUnits(title, length, at);
        if (units == 0) {
            break;
        }
        bytes += ansiLength(title + at, units);
        if (bytes > byteLimit) {
            break;
        }
        at += units;
    }
    return at;
}

int32_t TitleToUtf8(const char16_t* title, int32_t units, char* out, int32_t size) {
    int32_t n = 0;
    auto put = [&](uint32_t byte) { out[n++] = static_cast<char>(byte); };
    for (int32_t at = 0; at < units; ++at) {
        uint32_t c = title[at];
        if (IsHigh(title[at]) && at + 1 < units && IsLow(title[at + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (title[at + 1] - 0xDC00u);
            ++at;
        } else if (IsHigh(title[at]) || IsLow(title[at])) {
            c = 0xFFFD;
        }
        const int32_t need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (n + need >= size) {
            break;
        }
        if (need == 1) {
            put(c);
        } else if (need == 2) {
            put(0xC0 | c >> 6);
            put(0x80 | (c & 0x3F));
        } else if (need == 3) {
            put(0xE0 | c >> 12);
            put(0x80 | (c >> 6 & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | c >> 18);
            put(0x80 | (c >> 12 & 0x3F));
            put(0x80 | (c >> 6 & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    out[n] = '\0';
    return n;
}
