// Little-endian writer for reply bodies and sample records, field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace servicedouble {

class ByteWriter {
public:
    ByteWriter& U8(uint32_t v);
    ByteWriter& U16(uint32_t v);
    ByteWriter& U32(uint32_t v);
    ByteWriter& Raw(const std::vector<uint8_t>& bytes);
    ByteWriter& Raw(const uint8_t* data, size_t n);
    ByteWriter& Ascii(const std::string& text);  // u16 length with the zero, bytes, zero
    ByteWriter& Utf16(const std::u16string& text); // u16 units with the zero, units, zero
    ByteWriter& CountedText(const std::u16string& text); // u16 units, units, no zero
    ByteWriter& Tag(const char (&tag)[5]);

    // Overwrites a u16/u32 written earlier (offset tables, lengths).
    void PatchU16(size_t at, uint32_t v);
    void PatchU32(size_t at, uint32_t v);

    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace servicedouble
