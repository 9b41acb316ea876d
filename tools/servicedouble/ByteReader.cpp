/*
 * Implements bounded little-endian reads. Every read first asks Take for room. The first shortfall
 * records its message and position through Fail, and later failures keep that first message.
 */
#include "ByteReader.h"

namespace servicedouble {

void ByteReader::Fail(const std::string& why)
{
    if (m_ok) {
        m_ok = false;
        m_error = why + " at byte " + std::to_string(m_pos);
    }
}

bool ByteReader::Take(size_t n, const char* what)
{
    if (!m_ok)
        return false;
    // Written as a subtraction, so a huge n cannot overflow m_pos + n.
    if (m_size - m_pos < n) {
        Fail(std::string(what) + " does not fit");
        return false;
    }
    return true;
}

uint32_t ByteReader::U8()
{
    if (!Take(1, "u8"))
        return 0;
    return m_data[m_pos++];
}

uint32_t ByteReader::U16()
{
    if (!Take(2, "u16"))
        return 0;
    uint32_t v = uint32_t(m_data[m_pos]) | uint32_t(m_data[m_pos + 1]) << 8;
    m_pos += 2;
    return v;
}

uint32_t ByteReader::U32()
{
    if (!Take(4, "u32"))
        return 0;
    // All four bytes are checked up front, so both U16 reads succeed and the low half comes first.
    uint32_t lo = U16();
    return lo | U16() << 16;
}

std::vector<uint8_t> ByteReader::Raw(size_t n)
{
    if (!Take(n, "bytes"))
        return {};
    std::vector<uint8_t> out(m_data + m_pos, m_data + m_pos + n);
    m_pos += n;
    return out;
}

void ByteReader::Skip(size_t n)
{
    if (Take(n, "skip"))
        m_pos += n;
}

std::string ByteReader::Ascii()
{
    // The count includes the terminating zero; e.g. count 3 over "ab\0" gives "ab". A count of 0
    // fails.
    size_t count = U16();
    if (!Take(count, "ASCII string"))
        return {};
    if (count == 0 || m_data[m_pos + count - 1] != 0) {
        Fail("ASCII string without its zero");
        return {};
    }
    std::string text(reinterpret_cast<const char*>(m_data + m_pos), count - 1);
    m_pos += count;
    return text;
}

std::u16string ByteReader::Utf16()
{
    size_t count = U16();
    // count * 2 bytes are checked before the loop, so the unit reads cannot fail partway through.
    if (!Take(count * 2, "UTF-16 string"))
        return {};
    std::u16string text;
    for (size_t i = 0; i < count; ++i)
        text.push_back(char16_t(U16()));
    if (text.empty() || text.back() != 0) {
        Fail("UTF-16 string without its zero");
        return {};
    }
    text.pop_back();
    return text;
}

} // namespace servicedouble
