/*
 * Copies bytes at the cursor only when all of them fit, answering n; otherwise it answers 0 and
 * the cursor stays put.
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
