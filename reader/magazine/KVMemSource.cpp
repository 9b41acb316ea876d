#include "KVMemSource.h"

#include <cstring>

int KVMemSource::ReadAt(uint64_t offset, void* out, uint32_t n)
{
    if (!Holds(offset, n))
        return 0;
    if (n > 0)
        std::memcpy(out, m_data + offset, n);
    return 1;
}
