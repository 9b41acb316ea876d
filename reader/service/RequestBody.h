// Writes a request's plain body and remembers whether every field fitted, so a
// request whose fields overflow the body buffer is refused instead of sent short.
#pragma once

#include "CSendPacket.h"

#include <cstdint>

class RequestBody {
public:
    RequestBody(uint8_t* buffer, uint32_t size) : m_packet(buffer, size) {}

    void Byte(uint8_t v);
    void Word(uint16_t v);
    void Dword(uint32_t v);
    void Bytes(const void* data, uint32_t n);
    // ASCII wire string of at most maxLength characters (a missing text is empty).
    void String(const char* text, uint32_t maxLength);
    void WString(const char16_t* text);

    // The body length, or 0 when a field did not fit.
    uint32_t Length() const { return m_ok ? m_packet.GetLength() : 0; }

private:
    void Expect(uint32_t before, uint32_t n);

    CSendPacket m_packet;
    bool m_ok = true;
};
