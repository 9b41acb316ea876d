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
    // 8 raw bytes; all 8 zeroed when they do not fit.
    void ReadQword(uint8_t out[8]);
    void ReadBytes(void* out, uint32_t n);
    // A UTF-16 wire string. The 16-bit count is always consumed (when its two bytes are
    // there); the string is copied, terminator included, and consumed only when it is all
    // there and ends with a zero unit. One longer than the caller's capacity units is
    // consumed but not copied. Answers 1 when it copied; out is untouched otherwise.
    int ReadWString(char16_t* out, uint32_t capacity);
};
