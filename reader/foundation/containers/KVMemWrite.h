#pragma once

#include "KVMemHandler.h"

// Writes bytes; a write that does not fit writes nothing and answers 0.
class KVMemWrite : public KVMemHandler {
public:
    KVMemWrite() = default;
    KVMemWrite(uint8_t* base, uint32_t size) : KVMemHandler(base, size) {}
    uint32_t GetLength() const override { return uint32_t(m_cursor - m_base); }

    uint32_t WriteBytes(const void* data, uint32_t n);
    // n UTF-16 units, little-endian; n, or 0 with nothing written when 2n bytes do not fit.
    uint32_t WriteWChars(const char16_t* data, uint32_t n);
};
