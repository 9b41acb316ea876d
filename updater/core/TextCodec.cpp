/*
 * Converts between UTF-16 and UTF-8 by decoding each sequence to a code point and encoding it
 * again. It is strict for names and lenient for text shown to the user. The strict directions
 * refuse NUL, unpaired surrogates and malformed or overlong UTF-8.
 */
#include "TextCodec.h"

#include <cstdint>

namespace renovix {

namespace {

// Uses the shortest form for the range: U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC. Callers
// pass only values up to U+10FFFF.
void AppendUtf8(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(uint32_t cp, std::u16string& out)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // A value above the BMP becomes a surrogate pair. U+1F600 minus 0x10000 is 0xF600, which
        // gives D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes one code point at text[i]; answers false for anything malformed.
bool DecodeUtf8At(const std::string& text, size_t& i, uint32_t& cp)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F, extra = 1, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F, extra = 2, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07, extra = 3, minimum = 0x10000;
    } else {
        // Continuation bytes 0x80–0xBF used as leads, and leads from 0xF8 up, land here.
        return false;
    }
    // Every continuation byte must lie before the end; with extra 2 at i, the indexes i+1 and i+2
    // must exist.
    if (i + extra >= text.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms, such as C0 80 for U+0000. Surrogate values are not
    // scalar values, so they are rejected too.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += extra + 1;
    return true;
}

}  // namespace

bool Utf16ToUtf8(const std::u16string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp == 0)
            return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        AppendUtf8(cp, out);
    }
    return true;
}

bool Utf8ToUtf16(const std::string& text, std::u16string& out)
{
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp = 0;
        if (!DecodeUtf8At(text, i, cp) || cp == 0)
            return false;
        AppendUtf16(cp, out);
    }
    return true;
}

std::u16string Utf8ToUtf16Lossy(const std::string& text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp = 0;
        // Each bad sequence costs one byte and yields one U+FFFD, so a cut-off E2 82 yields two
        // replacement characters. NUL passes through unchanged here.
        if (!DecodeUtf8At(text, i, cp)) {
            cp = 0xFFFD;
            ++i;
        }
        AppendUtf16(cp, out);
    }
    return out;
}

}  // namespace renovix
