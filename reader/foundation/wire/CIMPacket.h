// Packet buffers: bounded little-endian cursors over a request or reply body.
#pragma once

#include <cstdint>

class CIMPacket {
public:
    CIMPacket() = default;
    CIMPacket(uint8_t* base, uint32_t size) : m_cursor(base), m_base(base), m_size(size) {}
    virtual uint32_t GetLength() const = 0;

    void SetBuffer(uint8_t* base, uint32_t size)
    {
        m_cursor = m_base = base;
        m_size = size;
    }
    uint8_t* GetBase() const { return m_base; }
    uint8_t* GetCursor() const { return m_cursor; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetOffset() const { return uint32_t(m_cursor - m_base); }
    uint32_t Remaining() const { return m_base ? uint32_t(m_base + m_size - m_cursor) : 0; }
    // Advances by n when n bytes remain; else nothing (a send packet's skipped bytes keep
    // what the buffer held).
    void Skip(uint32_t n)
    {
        if (n <= Remaining())
            m_cursor += n;
    }

protected:
    ~CIMPacket() = default;

    uint8_t* m_cursor = nullptr;
    uint8_t* m_base = nullptr;
    uint32_t m_size = 0;
};
