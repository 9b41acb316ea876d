/*
 * Appends values little-endian by composing U8: U32 writes its low u16 and then its high u16, each
 * low byte first, so U32(0x12345678) appends 78 56 34 12. Appending methods return *this for
 * chaining. The Patch methods overwrite bytes already written, and at() throws std::out_of_range
 * past the end.
 */
#include "ByteWriter.h"

namespace servicedouble {

ByteWriter& ByteWriter::U8(uint32_t v)
{
    m_bytes.push_back(uint8_t(v));
    return *this;
}

ByteWriter& ByteWriter::U16(uint32_t v)
{
    return U8(v).U8(v >> 8);
}

ByteWriter& ByteWriter::U32(uint32_t v)
{
    return U16(v).U16(v >> 16);
}

ByteWriter& ByteWriter::Raw(const std::vector<uint8_t>& bytes)
{
    return Raw(bytes.data(), bytes.size());
}

ByteWriter& ByteWriter::Raw(const uint8_t* data, size_t n)
{
    m_bytes.insert(m_bytes.end(), data, data + n);
    return *this;
}

ByteWriter& ByteWriter::Ascii(const std::string& text)
{
    // The length counts the zero; e.g. "ab" becomes 03 00 'a' 'b' 00.
    U16(uint32_t(text.size() + 1));
    Raw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return U8(0);
}

ByteWriter& ByteWriter::Utf16(const std::u16string& text)
{
    U16(uint32_t(text.size() + 1));
    for (char16_t c : text)
        U16(c);
    return U16(0);
}

ByteWriter& ByteWriter::CountedText(const std::u16string& text)
{
    // Unlike Utf16, the count excludes any terminator and none is written.
    U16(uint32_t(text.size()));
    for (char16_t c : text)
        U16(c);
    return *this;
}

ByteWriter& ByteWriter::Tag(const char (&tag)[5])
{
    // Writes only the four tag characters, not the literal's terminating zero.
    return Raw(reinterpret_cast<const uint8_t*>(tag), 4);
}

void ByteWriter::PatchU16(size_t at, uint32_t v)
{
    m_bytes.at(at) = uint8_t(v);
    m_bytes.at(at + 1) = uint8_t(v >> 8);
}

void ByteWriter::PatchU32(size_t at, uint32_t v)
{
    PatchU16(at, v);
    PatchU16(at + 2, v >> 16);
}

} // namespace servicedouble
