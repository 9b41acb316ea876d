// A reading cursor over a reply body that remembers the first read that did not fit:
// a reader reads its whole layout and then asks Ok() once, so no length, count or
// offset from the wire is used before it has been checked against the body.
#pragma once

#include "CRecvPacket.h"

#include <cstdint>

struct DateStamp;

class ReplyCursor {
public:
    ReplyCursor(const uint8_t* body, uint32_t size) : m_packet(body, size) {}

    uint8_t Byte();
    uint16_t Word();
    uint32_t Dword();
    void Bytes(void* out, uint32_t n);
    void Skip(uint32_t n);
    // The next n bytes in place, skipped; NULL when they are not all there.
    const uint8_t* Take(uint32_t n);
    // A UTF-16 wire string, read by the packet's string reader (CRecvPacket::ReadWString,
    // whose answer it gives; out may be NULL to step over the string). The cursor only notes
    // a count that runs past the body, which makes the reply short.
    int ReadWString(char16_t* out, uint32_t capacity);
    // A UTF-16 wire string read by ReadWString, whose first units up to the first zero are
    // copied, cut to capacity - 1, and always terminated (an unsound string leaves out empty).
    void WStringCut(char16_t* out, uint32_t capacity);
    // A 7-byte date: u16 year, then month, day, hour, minute, second.
    void Date(DateStamp* out);

    int Ok() const { return m_ok ? 1 : 0; }
    uint32_t Offset() const { return m_packet.GetOffset(); }
    uint32_t Remaining() const { return m_packet.Remaining(); }

private:
    bool Need(uint32_t n);

    CRecvPacket m_packet;
    bool m_ok = true;
};
