#include "KVMemWrite.h"

#include <cstring>

uint32_t KVMemWrite::WriteBytes(const void* data, uint32_t n)
{
    if (n > Remaining())
        return 0;
    if (n > 0)
        std::memcpy(m_cursor, data, n);
    m_cursor += n;
    return n;
}

uint32_t KVMemWrite::WriteWChars(const char16_t* data, uint32_t n)
{
    if (uint64_t(n) * 2 > Remaining())
        return 0;
    for (uint32_t i = 0; i < n; ++i) {
        m_cursor[2 * i] = uint8_t(data[i]);
        m_cursor[2 * i + 1] = uint8_t(data[i] >> 8);
    }
    m_cursor += 2 * n;
    return n;
}
