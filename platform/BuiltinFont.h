// The test font: every visible character is the outline of a box, half the
// line height wide below U+0080 and the full height wide above; blanks are empty.
#pragma once

#include "TextRenderer.h"

namespace plat {

class BuiltinFont : public GlyphSource {
public:
    bool Render(char32_t c, const FontSpec& font, Glyph* out) override;
    static int32_t AdvanceOf(char32_t c, int32_t height);
};

}  // namespace plat
