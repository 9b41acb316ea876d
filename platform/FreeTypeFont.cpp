/*
 * Renders single glyphs as one-byte-per-pixel ink masks through FreeType. Fontconfig picks the
 * font file for each face name, and the name is forced to cover Chinese text. Each face is opened
 * once and cached by name, including a null result for a face that could not be opened. Render
 * sizes the face to the requested pixel height, loads and optionally emboldens the outline,
 * renders it monochrome, and places the bitmap against a baseline derived from the font's ascent.
 */
#include "FreeTypeFont.h"

#include "PlatformText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Faces the program names that have no font of that name here.
std::string HostFamily(const std::u16string& face)
{
    // An empty name and the two listed names are all sent to one fixed host family; any other name
    // is passed to fontconfig as UTF-8.
    if (face.empty() || face == u"宋体" || face == u"SimSun")
        return "WenQuanYi Micro Hei";
    return Utf16ToUtf8(face);
}

}  // namespace

FreeTypeFont::FreeTypeFont()
{
    FT_Library lib = nullptr;
    // On failure m_library stays null, and FaceFor then caches null faces, so Render returns false
    // for every character.
    if (FT_Init_FreeType(&lib) == 0)
        m_library = lib;
}

FreeTypeFont::~FreeTypeFont()
{
    for (auto& [name, face] : m_faces)
        if (face)
            FT_Done_Face(static_cast<FT_Face>(face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

std::string FreeTypeFont::FindFontFile(const std::u16string& face, int* index)
{
    // FcInit and the FcFini call at the end bracket each lookup, so no fontconfig state lives
    // between calls.
    if (!FcInit())
        return "";
    std::string family = HostFamily(face);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Whatever the name, the font must cover Chinese text.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        int idx = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        // The face index selects one face within a collection file; it stays 0 when the match has
        // none.
        FcPatternGetInteger(match, FC_INDEX, 0, &idx);
        if (index)
            *index = idx;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Looked up once per face: fontconfig's tables are not kept for the whole run.
    FcFini();
    return path;
}

void* FreeTypeFont::FaceFor(const std::u16string& face)
{
    auto it = m_faces.find(face);
    if (it != m_faces.end())
        return it->second;
    FT_Face ftFace = nullptr;
    int index = 0;
    std::string file = FindFontFile(face, &index);
    // The face stays null when there is no library, no file, or FT_New_Face fails.
    if (m_library && !file.empty() &&
        FT_New_Face(static_cast<FT_Library>(m_library), file.c_str(), index, &ftFace) != 0)
        ftFace = nullptr;
    // A null face is cached too, so a face name that failed once is never looked up again.
    m_faces[face] = ftFace;
    return ftFace;
}

bool FreeTypeFont::IsUsable()
{
    return FaceFor(u"宋体") != nullptr;
}

bool FreeTypeFont::Render(char32_t c, const FontSpec& font, Glyph* out)
{
    FT_Face face = static_cast<FT_Face>(FaceFor(font.face));
    if (!face)
        return false;
    // The height is clamped to at least one pixel, so a zero or negative height still renders.
    int32_t height = std::max(font.height, 1);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(height)) != 0)
        return false;
    // Embedded bitmap strikes are skipped, so the outline is always loaded; emboldening and mono
    // rendering then work on it.
    if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (font.bold)
        FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return false;
    // The em box sits in the line: the baseline where the font's ascent ends.
    double span = double(face->ascender - face->descender);
    // For example, height 16, ascender 880 and descender -120 give span 1000 and baseline round(16
    // × 880 / 1000) = 14.
    int32_t baseline = span > 0 ? int32_t(std::lround(height * face->ascender / span)) : height;
    const FT_Bitmap& bm = slot->bitmap;
    *out = Glyph{};
    // The advance is in 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
    // so 1000 (15.625 px) becomes 16.
    out->advance = int32_t((slot->advance.x + 32) >> 6);
    out->left = slot->bitmap_left;
    // bitmap_top counts upward from the baseline, so subtracting it gives the bitmap's top row
    // measured down from the line's top.
    out->top = baseline - slot->bitmap_top;
    out->width = int32_t(bm.width);
    out->height = int32_t(bm.rows);
    out->mask.assign(size_t(out->width) * size_t(out->height), 0);
    for (int32_t y = 0; y < out->height; ++y) {
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        for (int32_t x = 0; x < out->width; ++x) {
            // Mono bitmaps pack eight pixels per byte, most significant bit first. Any other pixel
            // mode is read as grey, with 128 or more counted as ink.
            bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            out->mask[size_t(y) * size_t(out->width) + size_t(x)] = ink ? 1 : 0;
        }
    }
    return true;
}

}  // namespace plat
