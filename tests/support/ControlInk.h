// Where a control's drawing ends on the screen: the frame drawn with the control and without it.
#pragma once

#include "UIBase.h"
#include "platform/Surface.h"

#include <cstring>

// The row below the lowest pixel where two pictures of one size differ (0 when none do).
inline int32_t BottomOfDifference(const plat::Surface& a, const plat::Surface& b)
{
    for (int32_t y = a.Height(); y > 0; --y)
        if (std::memcmp(a.Row(y - 1), b.Row(y - 1), size_t(a.Width()) * 4) != 0)
            return y;
    return 0;
}

// The row below the lowest pixel the control changes in the frame drawFrame(name) answers;
// the control is shown again afterwards.
template <class DrawFrame>
int32_t BottomOfControl(UIBase& control, DrawFrame drawFrame)
{
    const plat::Surface shown = drawFrame("shown");
    control.SetVisible(0, 0);
    const plat::Surface hidden = drawFrame("hidden");
    control.SetVisible(1, 0);
    return BottomOfDifference(shown, hidden);
}
