// A tiny built-in 5 x 7 pixel font for the Latin letters of the artwork.
#pragma once

#include "Canvas.h"

#include <string>

class PixelFont {
public:
    // Draws text with each font pixel as a scale x scale block; answers the width drawn.
    static int Draw(Canvas& canvas, const std::string& text, int x, int y, int scale, Colour colour);
    static int Measure(const std::string& text, int scale);
};
