/*
 * Converts zero-terminated UTF-8 text into zero-terminated UTF-16. DecodeOne reads one sequence at
 * a time and returns its code point with the bytes it consumed; UnitsOf and PutUnits turn that
 * code point into one unit or a surrogate pair. Utf8ToWide runs this loop either to count units
 * (no destination) or to write them. NewWideFromUtf8 uses the counting pass to size its buffer,
 * then the writing pass to fill it.
 */
#include "Utf8Decoder.h"

#include <new>

namespace {

struct Decoded {
    uint32_t codePoint;
    uint32_t length; // bytes consumed, at least 1
};

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Allowed range of the second byte after a lead, so that overlong forms, surrogates and
// values past U+10FFFF are refused at the first byte that shows it.
void SecondByteRange(unsigned char lead, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
}

Decoded DecodeOne(const unsigned char* p)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1};
    uint32_t need;
    uint32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        value = lead & 0x07;
    } else {
        // Leads 0x80 to 0xC1 (continuation bytes, or two-byte forms that would be overlong) and
        // 0xF5 and up are refused, and only that one byte is consumed.
        return {kReplacementChar, 1};
    }
    unsigned char low, high;
    SecondByteRange(lead, low, high);
    // A terminator is no continuation byte, so the loop never passes it.
    for (uint32_t i = 1; i <= need; ++i) {
        const unsigned char b = p[i];
        const bool ok = i == 1 ? b >= low && b <= high : IsContinuation(b);
        // Returns i as the length, which covers the lead and the good continuations but not the
        // bad byte, so the bad byte starts the next decode: E2 82 41 gives U+FFFD of length 2,
        // then 'A'.
        if (!ok)
            return {kReplacementChar, i};
        value = value << 6 | (b & 0x3F);
    }
    return {value, need + 1};
}

uint32_t UnitsOf(uint32_t codePoint)
{
    return codePoint > 0xFFFF ? 2 : 1;
}

void PutUnits(uint32_t codePoint, char16_t* out)
{
    if (codePoint <= 0xFFFF) {
        out[0] = char16_t(codePoint);
        return;
    }
    // Example U+1F600: v is 0xF600, the high unit 0xD800|0x3D = 0xD83D and the low unit
    // 0xDC00|0x200 = 0xDE00.
    const uint32_t v = codePoint - 0x10000;
    out[0] = char16_t(0xD800 | (v >> 10));
    out[1] = char16_t(0xDC00 | (v & 0x3FF));
}

} // namespace

uint32_t Utf8ToWide(const char* src, char16_t* dst, uint32_t capacity)
{
    if (!src || (dst && capacity == 0))
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
    uint32_t written = 0;
    while (*p) {
        const Decoded d = DecodeOne(p);
        const uint32_t units = UnitsOf(d.codePoint);
        if (dst) {
            // The +1 keeps room for the terminator, and a pair that would fit only halfway stops
            // the text before the character.
            if (written + units + 1 > capacity)
                break;
            PutUnits(d.codePoint, dst + written);
        }
        written += units;
        p += d.length;
    }
    if (dst)
        dst[written] = 0;
    return written;
}

char16_t* NewWideFromUtf8(const char* src)
{
    if (!src)
        return nullptr;
    // The counting pass excludes the terminator, so one unit is added for it.
    const uint32_t units = Utf8ToWide(src, nullptr, 0) + 1;
    char16_t* out = new (std::nothrow) char16_t[units];
    if (out)
        Utf8ToWide(src, out, units);
    return out;
}
