#pragma once

#include "CIMPacket.h"

// Writes a body; a write that does not fit writes nothing and leaves the cursor.
class CSendPacket : public CIMPacket {
public:
    CSendPacket() = default;
    CSendPacket(uint8_t* base, uint32_t size) : CIMPacket(base, size) {}
    uint32_t GetLength() const override { return GetOffset(); }

    void WriteByte(uint8_t v);
    void WriteWord(uint16_t v);
    void WriteDword(uint32_t v);
    void WriteBytes(const void* data, uint32_t n);
    // 16-bit length (bytes with the terminator), then the bytes with the terminator.
    void WriteString(const char* text);
    // 16-bit count (units with the terminator), then the UTF-16LE units with the terminator.
    void WriteWString(const char16_t* text);
};
