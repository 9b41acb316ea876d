/*
 * Copies from the held bytes. A read running past the end gets only the remainder, and one
 * starting at or past the end gets 0.
 */
#include "KVMemSource.h"

#include <cstring>

uint32_t KVMemSource::ReadFrom(uint64_t offset, void* out, uint32_t n)
{
    if (offset >= m_size)
        return 0;
    const uint64_t room = m_size - offset;
    const uint32_t got = room < n ? uint32_t(room) : n;
    if (got > 0)
        std::memcpy(out, m_data + offset, got);
    return got;
}
