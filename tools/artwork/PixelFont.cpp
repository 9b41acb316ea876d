/*
 * Draws short strings in a built-in 5 x 7 bitmap font scaled up by whole pixels. Each '#' in a
 * glyph row becomes a scale x scale FillRect on the canvas. The pen moves 6 font columns per
 * character, leaving one blank column between glyphs. A character missing from the table still
 * advances the pen but draws nothing. Measure gives the width without the trailing gap.
 */
#include "PixelFont.h"

#include <cctype>

namespace {

struct Glyph {
    char ch;
    const char* rows[7];
};

// Only what the artwork writes; an unknown character draws as a space.
constexpr Glyph kGlyphs[] = {
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
};

// Linear search of the table; answers null for a character it lacks.
const Glyph* Find(char ch)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.ch == ch)
            return &glyph;
    return nullptr;
}

// 5 glyph columns plus 1 blank column.
constexpr int kAdvance = 6;

} // namespace

int PixelFont::Measure(const std::string& text, int scale)
{
    // "ab" at scale 2 gives (2 * 6 - 1) * 2 = 22. Empty text is 0 rather than -scale.
    return text.empty() ? 0 : (int(text.size()) * kAdvance - 1) * scale;
}

int PixelFont::Draw(Canvas& canvas, const std::string& text, int x, int y, int scale, Colour colour)
{
    int pen = x;
    for (char ch : text) {
        if (const Glyph* glyph = Find(ch))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph->rows[row][col] == '#')
                        canvas.FillRect(pen + col * scale, y + row * scale, scale, scale, colour);
        pen += kAdvance * scale;
    }
    // The width is computed, not counted, so it ignores any pixels that Set clipped at the canvas
    // edge.
    return Measure(text, scale);
}
