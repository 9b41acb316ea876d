// Text drawing and measuring, one glyph at a time, without anti-aliasing.
// Glyphs come from FreeType (a CJK font found by fontconfig) or, for tests, from
// a small built-in font whose shapes and widths never change.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace plat {

struct FontSpec {
    std::u16string face;  // any face maps to the installed CJK font
    int32_t height = 12;  // pixel height of the line
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

// One rendered glyph: a 1-bit-per-byte mask placed relative to the pen position
// at the top of the line.
struct Glyph {
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t advance = 0;
    std::vector<uint8_t> mask;  // width * height, non-zero = ink
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual bool Render(char32_t c, const FontSpec& font, Glyph* out) = 0;
};

class TextRenderer {
public:
    enum class Engine { FreeType, Builtin };

    static TextRenderer& Instance();

    // FreeType unless no font can be found; tests choose the built-in font.
    void UseEngine(Engine engine);
    Engine CurrentEngine();

    // Width of the text and the line height (the font's height).
    Size Measure(std::u16string_view text, const FontSpec& font);
    // Draws with the line's top at y, clipped to clip (when given) and the surface.
    // Answers the x where the next character would go.
    int32_t Draw(Surface& surface, int32_t x, int32_t y, std::u16string_view text, const FontSpec& font, Color color,
                 const Rect* clip);

private:
    TextRenderer();
    const Glyph& GlyphFor(char32_t c, const FontSpec& font);

    std::mutex m_mutex;
    Engine m_engine;
    std::unique_ptr<GlyphSource> m_freeType;
    std::unique_ptr<GlyphSource> m_builtin;
    std::map<std::tuple<int, std::u16string, int32_t, bool, char32_t>, Glyph> m_cache;
};

}  // namespace plat
