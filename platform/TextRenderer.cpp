/*
 * Paints text as glyph masks, from FreeType when that engine is selected and the built-in font
 * otherwise or when FreeType cannot render a character. Measure and Draw each take the one mutex
 * and fetch glyphs through GlyphFor, which caches every glyph for the life of the instance by
 * engine, face, height, weight and code point.
 */
#include "TextRenderer.h"

#include "BuiltinFont.h"
#include "FreeTypeFont.h"
#include "PlatformText.h"

namespace plat {

TextRenderer& TextRenderer::Instance()
{
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() : m_builtin(std::make_unique<BuiltinFont>())
{
    auto ft = std::make_unique<FreeTypeFont>();
    // FreeType starts selected only when IsUsable says so; the object is kept either way for
    // UseEngine.
    m_engine = ft->IsUsable() ? Engine::FreeType : Engine::Builtin;
    m_freeType = std::move(ft);
}

void TextRenderer::UseEngine(Engine engine)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engine = engine;
}

TextRenderer::Engine TextRenderer::CurrentEngine()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engine;
}

const Glyph& TextRenderer::GlyphFor(char32_t c, const FontSpec& font)
{
    // Called with m_mutex held by Measure or Draw. The built-in engine keys with an empty face, so
    // all faces share its glyphs.
    auto key = std::make_tuple(int(m_engine), m_engine == Engine::FreeType ? font.face : std::u16string(), font.height,
                               font.bold, c);
    auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;
    Glyph g;
    // A character the font cannot render falls back to the built-in box.
    if (m_engine != Engine::FreeType || !m_freeType->Render(c, font, &g))
        m_builtin->Render(c, font, &g);
    return m_cache.emplace(key, std::move(g)).first->second;
}

Size TextRenderer::Measure(std::u16string_view text, const FontSpec& font)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Height is the font height, at least 1; width sums advances, so three glyphs of advance 7
    // give 21.
    Size size{0, std::max(font.height, 1)};
    for (size_t i = 0; i < text.size();)
        size.cx += GlyphFor(NextCodePoint(text, i), font).advance;
    return size;
}

int32_t TextRenderer::Draw(Surface& surface, int32_t x, int32_t y, std::u16string_view text, const FontSpec& font,
                           Color color, const Rect* clip)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The area lies inside the surface and its clip: a pixel in it is written as it is.
    Rect area = clip ? clip->Intersect(surface.DrawArea()) : surface.DrawArea();
    const uint32_t pixel = color.ToPixel();
    bool drawn = false;
    for (size_t i = 0; i < text.size();) {
        const Glyph& g = GlyphFor(NextCodePoint(text, i), font);
        for (int32_t gy = 0; gy < g.height; ++gy)
            for (int32_t gx = 0; gx < g.width; ++gx) {
                int32_t px = x + g.left + gx, py = y + g.top + gy;
                if (g.mask[size_t(gy) * size_t(g.width) + size_t(gx)] && area.Contains(px, py)) {
                    surface.Row(py)[px] = pixel;
                    drawn = true;
                }
            }
        x += g.advance;
    }
    // The generation moves only when a pixel was written, so text clipped away entirely changes
    // nothing.
    if (drawn)
        surface.Touch();
    return x;
}

}  // namespace plat
