/*
 * Works on zero-terminated UTF-16 and 8-bit strings, mostly treating NULL as empty or as failure.
 * Conversions between the two widths go unit by unit with no character mapping.
 */
#include "StringHelpers.h"

#include <cstdlib>
#include <cstring>

uint32_t WStrLen(const char16_t* text)
{
    // NULL counts as length 0, which the other helpers rely on.
    if (!text)
        return 0;
    uint32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

char16_t* WStrCopy(char16_t* dst, const char16_t* src)
{
    if (!dst || !src)
        return nullptr;
    const uint32_t n = WStrLen(src);
    // The terminator is copied with the text, and memmove lets the two ranges overlap.
    std::memmove(dst, src, (n + 1) * sizeof(char16_t));
    return dst;
}

char16_t* WStrAppend(char16_t* dst, const char16_t* src)
{
    if (!dst || !src)
        return nullptr;
    WStrCopy(dst + WStrLen(dst), src);
    return dst;
}

void WStrAppendN(char16_t* dst, const char16_t* src, uint32_t n)
{
    if (!dst || !src)
        return;
    // No terminator is written, so dst stays terminated only if the caller zeroed the room past
    // it.
    std::memmove(dst + WStrLen(dst), src, n * sizeof(char16_t));
}

int WStrEqual(const char16_t* a, const char16_t* b)
{
    // NULL is never equal, not even to NULL.
    if (!a || !b)
        return 0;
    const uint32_t n = WStrLen(a);
    if (n != WStrLen(b))
        return 0;
    return std::memcmp(a, b, n * sizeof(char16_t)) == 0;
}

namespace {

uint8_t FoldAscii(char16_t c)
{
    // Only the low byte of each unit is compared, with ASCII A to Z folded to lower case: u'Q'
    // matches u'q'.
    const uint8_t low = uint8_t(c);
    return (low >= 'A' && low <= 'Z') ? uint8_t(low + ('a' - 'A')) : low;
}

}  // namespace

int WStrEqualNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return 0;
    const uint32_t n = WStrLen(a);
    if (n != WStrLen(b))
        return 0;
    for (uint32_t i = 0; i < n; ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return 0;
    return 1;
}

char* CopyAnsiBounded(char* dst, const char* src, uint32_t size)
{
    if (!dst || !src || size == 0)
        return nullptr;
    const size_t n = std::strlen(src);
    // A text that fits is copied with its terminator; otherwise it is cut to size - 1 bytes:
    // "hello" with size 4 gives "hel".
    if (n < size) {
        std::memcpy(dst, src, n + 1);
    } else {
        std::memcpy(dst, src, size - 1);
        dst[size - 1] = 0;
    }
    return dst;
}

char16_t* AnsiToWide(const char* src, char16_t* dst)
{
    if (!src || !dst)
        return dst;
    // At most 256 bytes are converted and no terminator is written. Each byte is sign-extended, so
    // 0xE9 becomes 0xFFE9.
    for (uint32_t i = 0; i < 256 && src[i]; ++i)
        dst[i] = char16_t(int16_t(static_cast<signed char>(src[i])));
    return dst;
}

int WideToAnsi(const char16_t* src, char* dst, uint32_t size)
{
    if (!src || !dst)
        return -1;
    const uint32_t n = WStrLen(src);
    // The text plus its terminator must fit size; otherwise -1 with dst untouched.
    if (n >= size)
        return -1;
    for (uint32_t i = 0; i < n; ++i)
        dst[i] = char(uint8_t(src[i]));
    dst[n] = 0;
    return int(n);
}

uint32_t WStrToUInt(const char16_t* text)
{
    if (WStrLen(text) == 0)
        return 0;
    // Ten digits and a terminator fit, so texts longer than 10 units answer 0.
    char narrow[11];
    if (WideToAnsi(text, narrow, sizeof narrow) < 0)
        return 0;
    // The narrowing keeps only the low byte, so the digits are checked on the wide text.
    uint32_t value = 0;
    for (const char16_t* p = text; *p; ++p) {
        // Any unit that is not a digit makes the whole answer 0: "12a" gives 0.
        if (*p < u'0' || *p > u'9')
            return 0;
        value = value * 10 + uint32_t(*p - u'0');
    }
    return value;
}

char16_t* UIntToWStr(uint32_t value, char16_t* out, uint32_t radix)
{
    if (!out)
        return nullptr;
    // An unusable radix falls back to 10.
    if (radix < 2 || radix > 36)
        radix = 10;
    // Room for the 32 digits of a base-2 value, plus one spare.
    char16_t digits[33];
    uint32_t n = 0;
    // Digits come out lowest first and are reversed below: 255 in radix 16 gives "FF". The
    // do-while makes 0 give "0".
    do {
        const uint32_t d = value % radix;
        digits[n++] = char16_t(d < 10 ? u'0' + d : u'A' + (d - 10));
        value /= radix;
    } while (value);
    for (uint32_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = 0;
    return out;
}

int IsNameChar(char16_t c)
{
    // Printable ASCII from 0x22 to 0x7E only, so space and '!' fail, as do the five punctuation
    // marks below.
    if (c < 0x22 || c > 0x7E)
        return 0;
    return c != u',' && c != u'.' && c != u':' && c != u';' && c != u'?';
}

int SameRgb(uint32_t a, uint32_t b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

char* StrDupAnsi(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

int WStrCopyBounded(char16_t* dst, const char16_t* src, uint32_t capacity)
{
    // The whole text plus terminator must fit: "abc" needs 4, so capacity 4 copies and 3 does not.
    if (!dst || !src || WStrLen(src) + 1 > capacity)
        return 0;
    WStrCopy(dst, src);
    return 1;
}

int WStrAppendBounded(char16_t* dst, const char16_t* src, uint32_t capacity)
{
    if (!dst || !src)
        return 0;
    const uint32_t have = WStrLen(dst);
    // The sum is taken in 64 bits so long lengths cannot wrap past the check.
    if (uint64_t(have) + WStrLen(src) + 1 > capacity)
        return 0;
    WStrCopy(dst + have, src);
    return 1;
}
