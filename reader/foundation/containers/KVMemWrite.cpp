/*
 * Writes bytes at the cursor within the buffer; each call writes all or nothing.
 */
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
    // 2n is worked out in 64 bits so a huge n cannot wrap. Each unit is then written low byte
    // first.
    if (uint64_t(n) * 2 > Remaining())
        return 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t unit[2] = {uint8_t(data[i]), uint8_t(data[i] >> 8)};
        WriteBytes(unit, 2);
    }
    return n;
}
