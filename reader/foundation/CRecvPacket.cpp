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
    if (Remaining() < 8) {
        std::memset(out, 0, 8);
        return;
    }
    ReadBytes(out, 8);
}

void CRecvPacket::Skip(uint32_t n)
{
    if (n <= Remaining())
        m_cursor += n;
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
    uint16_t count = 0;
    if (Remaining() < 2)
        return 0;
    ReadWord(&count);
    const uint32_t bytes = uint32_t(count) * 2;
    if (count == 0 || bytes > Remaining())
        return 0;
    const uint8_t* last = m_cursor + bytes - 2;
    if (last[0] != 0 || last[1] != 0)
        return 0;
    // A string longer than the caller's field is consumed but not copied.
    if (!out || count > capacity) {
        m_cursor += bytes;
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i)
        out[i] = char16_t(m_cursor[2 * i] | m_cursor[2 * i + 1] << 8);
    m_cursor += bytes;
    return 1;
}
