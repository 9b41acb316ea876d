// A colour as the magazine file stores it: red, green, blue and a fourth byte that is carried.
#pragma once

#include <cstdint>

struct KVColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t extra = 0;

    bool operator==(const KVColor&) const = default;
    uint32_t ToRgb() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
};

class KVMemReader;
// Reads the four bytes in file order; 0 (and black) when they are not there.
int ReadColor(KVMemReader& r, KVColor* out);
// How far apart two colours read: the ratio of their relative luminances, from 1 (the same)
// to 21 (black on white).
double ContrastRatio(const KVColor& a, const KVColor& b);
