/*
 * Encodes little-endian values into a send buffer. Every write checks its whole size against the
 * room left first, so a write either fits whole or leaves the buffer and cursor untouched.
 */
#include "CSendPacket.h"

#include "StringHelpers.h"

#include <cstring>

void CSendPacket::WriteByte(uint8_t v)
{
    WriteBytes(&v, 1);
}

void CSendPacket::WriteWord(uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    WriteBytes(b, 2);
}

void CSendPacket::WriteDword(uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    WriteBytes(b, 4);
}

void CSendPacket::WriteBytes(const void* data, uint32_t n)
{
    if (n > Remaining())
        return;
    if (n > 0)
        std::memcpy(m_cursor, data, n);
    m_cursor += n;
}

void CSendPacket::WriteString(const char* text)
{
    if (!text)
        return;
    const uint32_t length = uint32_t(std::strlen(text)) + 1;
    // The room check counts the 2-byte length word too: "ab" has length 3 and needs 5 bytes, so
    // the word is never written without its text.
    if (length > 0xFFFF || uint64_t(length) + 2 > Remaining())
        return;
    WriteWord(uint16_t(length));
    WriteBytes(text, length);
}

void CSendPacket::WriteWString(const char16_t* text)
{
    if (!text)
        return;
    const uint32_t count = WStrLen(text) + 1;
    if (count > 0xFFFF || uint64_t(count) * 2 + 2 > Remaining())
        return;
    WriteWord(uint16_t(count));
    for (uint32_t i = 0; i < count; ++i)
        WriteWord(uint16_t(text[i]));
}
