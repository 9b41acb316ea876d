// Text style: font size in pixels, style flag (2 = bold), colour R, G, B and a spare byte;
// copied by value into controls and turned into a font by the drawing surface.
#pragma once

#include <cstdint>

struct TextStyle {
    uint8_t size = 0;
    uint8_t flag = 0;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t spare = 0;

    bool operator==(const TextStyle&) const = default;
};
