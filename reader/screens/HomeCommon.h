// What the home screen's boards share: skin and text look-ups, the shadowed clock text and
// the content frame's place.
#pragma once

#include "TextStyle.h"

#include <cstdint>

class KVScreenImage;
struct ImageCell;

namespace home {

const ImageCell* Skin(uint32_t index);
const char16_t* UiText(int index);
const char16_t* TipText(int index);

// "H:MM" into out (at least 6 units): no leading zero for the hour.
void FormatClock(char16_t* out, uint32_t hour, uint32_t minute);
// The clock of the bottom bars: drawn once dark and twice in white one pixel apart, each
// cut to 50 x 15, the dark one at (x + 2, y + 1).
void DrawShadowedClock(KVScreenImage* surface, const char16_t* text, int32_t x, int32_t y);

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b);
TextStyle Style(uint8_t size, uint8_t r, uint8_t g, uint8_t b);

}  // namespace home
