#pragma once

#include "CIMPacket.h"

// Reads a body; a read that does not fit leaves the cursor.
class CRecvPacket : public CIMPacket {
public:
    CRecvPacket() = default;
    CRecvPacket(const uint8_t* base, uint32_t size) : CIMPacket(const_cast<uint8_t*>(base), size) {}
    uint32_t GetLength() const override { return m_size; }

    void ReadByte(uint8_t* out);
    void ReadWord(uint16_t* out);
    void ReadDword(uint32_t* out);
    void Skip(uint32_t n);
    void ReadBytes(void* out, uint32_t n);
};
