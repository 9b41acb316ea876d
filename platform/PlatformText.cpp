/*
 * Converts between UTF-16 and UTF-8. Strict conversions answer false and leave an empty result on
 * the first malformed unit. Lenient conversions put U+FFFD in its place and go on. UTF-8 goes
 * through DecodeOne one sequence at a time, and UTF-16 goes through NextCodePoint, which pairs
 * surrogates.
 */
#include "PlatformText.h"

#include <cstdint>

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c < 0xE000;
}

void AppendUtf8(char32_t cp, std::string* out)
{
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(char32_t cp, std::u16string* out)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        // Example: U+1F600 less 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 &
        // 0x3FF = 0x200 gives 0xDE00.
        out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out->push_back(static_cast<char16_t>(cp));
    }
}

// Decodes one sequence at text[i]; on a malformed one answers false and advances by one byte.
bool DecodeOne(std::string_view text, size_t& i, char32_t* cp)
{
    static const char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // The extra == 0 term makes the length test always pass for a one-byte character. For longer
    // sequences it fails when the continuation bytes run past the end: a lone "\xC3" gives 0 + 1
    // >= 1.
    if (extra < 0 || i + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return false;
    }
    // The lead keeps 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes. Example: "é" is C3 A9,
    // which gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = extra == 0 ? lead : (lead & (0x7F >> (extra + 1)));
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // kMinimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so it is malformed. Encoded
    // surrogates and values past U+10FFFF are rejected too.
    if (c < kMinimum[extra] || c > 0x10FFFF || IsSurrogate(c)) {
        ++i;
        return false;
    }
    i += size_t(extra) + 1;
    *cp = c;
    return true;
}

bool Encode(std::u16string_view text, bool strict, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        // Only an unpaired surrogate comes back from NextCodePoint still in the surrogate range.
        if (IsSurrogate(c)) {
            if (strict) {
                out->clear();
                return false;
            }
            c = kReplacement;
        }
        AppendUtf8(c, out);
    }
    return true;
}

bool Decode(std::string_view text, bool strict, std::u16string* out)
{
    out->clear();
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        if (!DecodeOne(text, i, &c)) {
            if (strict) {
                out->clear();
                return false;
            }
            c = kReplacement;
        }
        AppendUtf16(c, out);
    }
    return true;
}

}  // namespace

char32_t NextCodePoint(std::u16string_view text, size_t& i)
{
    char32_t c = text[i++];
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate with no
    // low one after it comes back alone, and i advances by one.
    if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    return c;
}

bool Utf16ToUtf8(const char16_t* text, std::string* out)
{
    // A null text converts as an empty one: true, with an empty result.
    return Encode(text ? std::u16string_view(text) : std::u16string_view(), true, out);
}

bool Utf8ToUtf16(const std::string& text, std::u16string* out)
{
    return Decode(text, true, out);
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // The lenient form always succeeds, so its answer is not checked.
    Encode(text, false, &out);
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    Decode(text, false, &out);
    return out;
}

}  // namespace plat
