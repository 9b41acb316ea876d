/*
 * Every read first calls Need, which clears the ok flag once a read runs past the body. After
 * that, reads give zeros, NULL or empty strings and leave the packet alone.
 */
#include "ReplyCursor.h"

#include "DateStamp.h"

#include <cstring>
#include <string>

bool ReplyCursor::Need(uint32_t n)
{
    // m_ok never turns back on, even for a later read that would fit, so Ok() reports that any
    // read failed.
    if (m_ok && m_packet.Remaining() < n)
        m_ok = false;
    return m_ok;
}

uint8_t ReplyCursor::Byte()
{
    uint8_t v = 0;
    if (Need(1))
        m_packet.ReadByte(&v);
    return v;
}

uint16_t ReplyCursor::Word()
{
    uint16_t v = 0;
    if (Need(2))
        m_packet.ReadWord(&v);
    return v;
}

uint32_t ReplyCursor::Dword()
{
    uint32_t v = 0;
    if (Need(4))
        m_packet.ReadDword(&v);
    return v;
}

void ReplyCursor::Bytes(void* out, uint32_t n)
{
    // A short read zero-fills out, so the caller never sees stale bytes.
    if (Need(n))
        m_packet.ReadBytes(out, n);
    else
        memset(out, 0, n);
}

void ReplyCursor::Skip(uint32_t n)
{
    if (Need(n))
        m_packet.Skip(n);
}

const uint8_t* ReplyCursor::Take(uint32_t n)
{
    if (!Need(n))
        return nullptr;
    const uint8_t* at = m_packet.GetCursor();
    m_packet.Skip(n);
    return at;
}

int ReplyCursor::ReadWString(char16_t* out, uint32_t capacity)
{
    if (!Need(2))
        return 0;
    const uint8_t* count = m_packet.GetCursor();
    // The little-endian count is only looked at, not consumed. The string needs the 2-byte count
    // plus 2 bytes per unit, so a count of 5 needs 12 bytes.
    if (!Need(2 + 2 * uint32_t(count[0] | count[1] << 8)))
        return 0;
    return m_packet.ReadWString(out, capacity);
}

void ReplyCursor::WStringCut(char16_t* out, uint32_t capacity)
{
    if (capacity)
        out[0] = 0;
    if (!Need(2))
        return;
    // The one string reader takes the string whole (it needs room for all of it); the field
    // keeps what fits. An unsound string leaves the field empty.
    const uint8_t* count = m_packet.GetCursor();
    std::u16string whole(size_t(count[0] | count[1] << 8), u'\0');
    if (!ReadWString(whole.data(), uint32_t(whole.size())) || !capacity)
        return;
    uint32_t n = 0;
    // With capacity 4 and a whole string "abcdef", three units are copied and out[3] gets the
    // terminator.
    for (; n < whole.size() && whole[n] && n + 1 < capacity; ++n)
        out[n] = whole[n];
    out[n] = 0;
}

void ReplyCursor::Date(DateStamp* out)
{
    out->year = Word();
    out->month = Byte();
    out->day = Byte();
    out->hour = Byte();
    out->minute = Byte();
    out->second = Byte();
}
