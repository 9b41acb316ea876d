#include "ReplyCursor.h"

#include "DateStamp.h"

#include <cstring>

bool ReplyCursor::Need(uint32_t n)
{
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
    if (!Need(2 + 2 * uint32_t(count[0] | count[1] << 8)))
        return 0;
    return m_packet.ReadWString(out, capacity);
}

void ReplyCursor::WStringCut(char16_t* out, uint32_t capacity)
{
    const uint16_t count = Word();
    const uint8_t* units = Take(uint32_t(count) * 2);
    uint32_t n = 0;
    for (; units && n < count && n + 1 < capacity; ++n) {
        const char16_t u = char16_t(units[2 * n] | units[2 * n + 1] << 8);
        if (u == 0)
            break;
        out[n] = u;
    }
    if (capacity)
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
