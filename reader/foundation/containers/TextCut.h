// Copies a UTF-16 text into a fixed field, cut to fit with its terminator.
#pragma once

#include <cstdint>

inline void CopyCut(char16_t* dst, const char16_t* src, uint32_t capacity)
{
    uint32_t i = 0;
    for (; src && src[i] && i + 1 < capacity; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

// Appends as much of src as fits a field of capacity units, with its terminator.
inline void AppendCut(char16_t* dst, const char16_t* src, uint32_t capacity)
{
    uint32_t n = 0;
    while (n < capacity && dst[n])
        ++n;
    if (n >= capacity)
        return;
    CopyCut(dst + n, src, capacity - n);
}
