// Bounded little-endian cursors over memory the caller owns.
#pragma once

#include <cstdint>
#include <cstddef>

class KVMemHandler {
public:
    KVMemHandler() = default;
    KVMemHandler(uint8_t* base, uint32_t size) : m_base(base), m_cursor(base), m_size(size) {}
    virtual ~KVMemHandler() = default;
    virtual uint32_t GetLength() const = 0;

    void SetBuffer(uint8_t* base, uint32_t size)
    {
        m_base = m_cursor = base;
        m_size = size;
    }
    uint8_t* GetBase() const { return m_base; }
    uint8_t* GetCursor() const { return m_cursor; }
    uint32_t GetSize() const { return m_size; }
    // Offset of the cursor from the base; meaningful only while the cursor is inside.
    int64_t GetOffset() const
    {
        return int64_t(reinterpret_cast<uintptr_t>(m_cursor) - reinterpret_cast<uintptr_t>(m_base));
    }

protected:
    // Bytes between the cursor and the end; 0 when the cursor has been moved outside the buffer,
    // so that every later operation fails instead of touching foreign memory.
    uint32_t Remaining() const
    {
        const int64_t offset = GetOffset();
        if (!m_base || offset < 0 || offset > int64_t(m_size))
            return 0;
        return m_size - uint32_t(offset);
    }

    uint8_t* m_base = nullptr;
    uint8_t* m_cursor = nullptr;
    uint32_t m_size = 0;
};
