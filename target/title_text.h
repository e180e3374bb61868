// How a picked window's title is shown in the title box: cut where an ANSI
// read of it would be, never inside a character, and as UTF-8.
#pragma once
#include <cstdint>

// The UTF-16 units of `title` to show: whole characters (a surrogate pair is
// one) while their bytes in the system's ANSI code page stay within
// `byteLimit`. `ansiLength` gives the bytes of one character; a high surrogate
// without its low half (the read cut it) is left out.
int32_t TitleUnitsToShow(const char16_t* title, int32_t length, int32_t byteLimit,
                         int32_t (*ansiLength)(const char16_t* character, int32_t units));

// Three bytes a unit hold any title in UTF-8, with the end.
constexpr int32_t Utf8Size(int32_t units) {
    return 3 * units + 1;
}
// `units` of UTF-16 as UTF-8 into `out` (`size` bytes, Utf8Size(units) is
// enough), ending in a 0; a lone surrogate becomes U+FFFD. Returns the bytes
// written, without the 0.
int32_t TitleToUtf8(const char16_t* title, int32_t units, char* out, int32_t size);
