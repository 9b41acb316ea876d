// Glyphs from FreeType, monochrome. The face comes from fontconfig, asked for a
// font that covers Chinese, so every face name the program uses finds one.
#pragma once

#include "TextRenderer.h"

#include <map>
#include <string>

namespace plat {

class FreeTypeFont : public GlyphSource {
public:
    FreeTypeFont();
    ~FreeTypeFont() override;
    // False when FreeType or a font is missing.
    bool IsUsable();
    bool Render(char32_t c, const FontSpec& font, Glyph* out) override;
    // The font file fontconfig picks for a face name ("" when none).
    static std::string FindFontFile(const std::u16string& face, int* index);

private:
    void* FaceFor(const std::u16string& face);  // FT_Face

    void* m_library = nullptr;  // FT_Library
    std::map<std::u16string, void*> m_faces;
};

}  // namespace plat
