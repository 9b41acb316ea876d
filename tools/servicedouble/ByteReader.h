// Bounded little-endian reader for request bodies. The first read that does not
// fit marks the reader failed; later reads then yield zeros, so a decoder can
// read a whole layout and look at Ok() once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace servicedouble {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    uint32_t U8();
    uint32_t U16();
    uint32_t U32();
    std::vector<uint8_t> Raw(size_t n);
    std::string Ascii();     // wire string; must end in its zero
    std::u16string Utf16();  // wire string; must end in its zero unit
    void Skip(size_t n);

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }
    size_t Remaining() const { return m_ok ? m_size - m_pos : 0; }
    size_t Position() const { return m_pos; }

private:
    bool Take(size_t n, const char* what);
    void Fail(const std::string& why);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
    std::string m_error;
};

} // namespace servicedouble
