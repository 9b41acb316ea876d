/*
 * Makes the test font's glyphs: each visible character becomes a one-pixel box outline, and blanks
 * get only an advance.
 */
#include "BuiltinFont.h"

#include <algorithm>

namespace plat {

int32_t BuiltinFont::AdvanceOf(char32_t c, int32_t height)
{
    // Heights below 1 count as 1. For example, height 12 gives an advance of 6 below U+0080 and 12
    // above, and height 1 gives 1 in both cases.
    height = std::max(height, 1);
    return c < 0x80 ? std::max(height / 2, 1) : height;
}

bool BuiltinFont::Render(char32_t c, const FontSpec& font, Glyph* out)
{
    int32_t h = std::max(font.height, 1);
    *out = Glyph{};
    out->advance = AdvanceOf(c, h);
    // A space, a control character or an ideographic space keeps width 0 and an empty mask.
    if (c <= 0x20 || c == 0x3000)
        return true;
    // One column of space after the box; bold fills a second column on the left.
    out->width = std::max(out->advance - 1, 1);
    out->height = h;
    // For example, an ASCII character at height 12 has advance 6 and width 5, so its mask is 60
    // bytes, row by row.
    out->mask.assign(size_t(out->width) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < out->width; ++x) {
            bool edge = x == 0 || y == 0 || x == out->width - 1 || y == h - 1 || (font.bold && x == 1);
            out->mask[size_t(y) * size_t(out->width) + size_t(x)] = edge ? 1 : 0;
        }
    return true;
}

}  // namespace plat
