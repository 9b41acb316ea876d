// How a caption drawn over a painted ground reads: each pixel line of the caption's area has
// its ground colour where no ink falls (a column given by the caller, e.g. the gap before the
// caption); every pixel of the line that differs from it is ink, and the worst contrast of
// ink against its line's ground is what a person must read.
#pragma once

#include "ReadableInk.h"
#include "Rect.h"
#include "platform/Surface.h"

#include <algorithm>

struct CaptionLook {
    int ink = 0;
    double worst = 21;
};

inline CaptionLook LookAtCaption(const plat::Surface& s, const Rect& area, int32_t groundX)
{
    CaptionLook look;
    for (int32_t y = area.y; y < area.y + area.h; ++y) {
        const plat::Color ground = s.ColorAt(groundX, y);
        for (int32_t x = area.x; x < area.x + area.w; ++x) {
            const plat::Color p = s.ColorAt(x, y);
            if (p == ground)
                continue;
            ++look.ink;
            look.worst = std::min(look.worst, ColourContrast(p.ToRef(), ground.ToRef()));
        }
    }
    return look;
}
