// Whether two pictures (a frame, a window's surface) hold the same pixels.
#pragma once

#include "platform/Surface.h"

#include <cstring>

inline bool SameImage(const plat::Surface& a, const plat::Surface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 4) != 0)
            return false;
    return true;
}
