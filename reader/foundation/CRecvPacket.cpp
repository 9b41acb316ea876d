/*
 * Little-endian reads off the packet's cursor. Every typed read goes through ReadBytes, which
 * copies and advances only when all bytes fit, so a short packet leaves the cursor unmoved and the
 * output zeroed.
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
    // The buffer is zeroed first, so a read that does not fit answers 0 rather than whatever the
    // stack held.
    ReadBytes(b, 2);
    *out = uint16_t(b[0] | b[1] << 8);
}

void CRecvPacket::ReadDword(uint32_t* out)
{
    uint8_t b[4] = {0, 0, 0, 0};
    ReadBytes(b, 4);
    *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void CRecvPacket::Skip(uint32_t n)
{
    if (n <= Remaining())
        m_cursor += n;
}

void CRecvPacket::ReadBytes(void* out, uint32_t n)
{
    // A read past the end copies nothing and leaves the cursor where it was.
    if (n > Remaining())
        return;
    if (n > 0)
        std::memcpy(out, m_cursor, n);
    m_cursor += n;
}
