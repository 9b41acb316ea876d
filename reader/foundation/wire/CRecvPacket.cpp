/*
 * Decodes little-endian values from a received body through CIMPacket's cursor. Each fixed-size
 * read goes through ReadBytes, which moves nothing when too few bytes remain, and the outputs are
 * zeroed first, so a short read yields 0.
 */
#include "CRecvPacket.h"

#include <cstring>

void CRecvPacket::ReadByte(uint8_t* out)
{
    *out = 0;
    ReadBytes(out, 1);
}

void CRecvPacket::ReadWord(uint16_t* out)
{
    uint8_t b[2] = {0, 0};
    ReadBytes(b, 2);
    *out = uint16_t(b[0] | b[1] << 8);
}

void CRecvPacket::ReadDword(uint32_t* out)
{
    uint8_t b[4] = {0, 0, 0, 0};
    ReadBytes(b, 4);
    *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void CRecvPacket::ReadQword(uint8_t out[8])
{
    std::memset(out, 0, 8);
    ReadBytes(out, 8);
}

void CRecvPacket::ReadBytes(void* out, uint32_t n)
{
    if (n > Remaining())
        return;
    if (n > 0)
        std::memcpy(out, m_cursor, n);
    m_cursor += n;
}

int CRecvPacket::ReadWString(char16_t* out, uint32_t capacity)
{
    if (Remaining() < 2)
        return 0;
    uint16_t count = 0;
    ReadWord(&count);
    const uint32_t bytes = uint32_t(count) * 2;
    if (count == 0 || bytes > Remaining())
        return 0;
    const uint8_t* units = m_cursor;
    // The last unit must be zero: for a count of 3, the bytes checked are the fifth and sixth of
    // the six.
    if (units[bytes - 2] != 0 || units[bytes - 1] != 0)
        return 0;
    m_cursor += bytes;
    // The whole string is there: a field too small for it must not be overrun.
    if (!out || count > capacity)
        return 0;
    // Units are assembled low byte first, whatever the host's byte order.
    for (uint32_t i = 0; i < count; ++i)
        out[i] = char16_t(units[2 * i] | units[2 * i + 1] << 8);
    return 1;
}
