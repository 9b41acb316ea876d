/*
 * Each writer records the packet length, writes, and checks that the length grew by exactly the
 * field's size. Any mismatch clears m_ok for good, and Length then answers 0.
 */
#include "RequestBody.h"

#include "StringHelpers.h"

#include <cstring>

void RequestBody::Expect(uint32_t before, uint32_t n)
{
    if (m_packet.GetLength() != before + n)
        m_ok = false;
}

void RequestBody::Byte(uint8_t v)
{
    const uint32_t before = m_packet.GetLength();
    m_packet.WriteByte(v);
    Expect(before, 1);
}

void RequestBody::Word(uint16_t v)
{
    const uint32_t before = m_packet.GetLength();
    m_packet.WriteWord(v);
    Expect(before, 2);
}

void RequestBody::Dword(uint32_t v)
{
    const uint32_t before = m_packet.GetLength();
    m_packet.WriteDword(v);
    Expect(before, 4);
}

void RequestBody::Bytes(const void* data, uint32_t n)
{
    const uint32_t before = m_packet.GetLength();
    m_packet.WriteBytes(data, n);
    Expect(before, n);
}

void RequestBody::String(const char* text, uint32_t maxLength)
{
    // Fields of fixed size need not hold a terminator; the wire string always has one.
    char bounded[257] = {};
    // The text is cut to maxLength and to at most 256 characters. The 257th byte of bounded stays
    // zero, so the copy is always terminated.
    const uint32_t limit = maxLength < 256 ? maxLength : 256;
    if (text)
        strncpy(bounded, text, limit);
    const uint32_t before = m_packet.GetLength();
    m_packet.WriteString(bounded);
    // The expected size is the text length plus 3, so "abc" must add 6 bytes.
    Expect(before, uint32_t(strlen(bounded)) + 3);
}

void RequestBody::WString(const char16_t* text)
{
    // A null text is written as the empty string, which is expected to add 4 bytes.
    static const char16_t kEmpty[1] = {0};
    const char16_t* t = text ? text : kEmpty;
    const uint32_t before = m_packet.GetLength();
    m_packet.WriteWString(t);
    // Two bytes per unit including the terminator, plus two, so "ab" must add 8 bytes.
    Expect(before, 2 * (WStrLen(t) + 1) + 2);
}
