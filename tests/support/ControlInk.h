// Where a control's drawing lands on the screen: the frame drawn with the control and without it.
#pragma once

#include "UIBase.h"
#include "platform/Surface.h"

#include <algorithm>

// The smallest rectangle holding every pixel where two pictures of one size differ; empty
// when none do.
inline Rect DifferenceBounds(const plat::Surface& a, const plat::Surface& b)
{
    int32_t left = a.Width(), top = a.Height(), right = 0, bottom = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    return right ? Rect{left, top, right - left, bottom - top} : Rect{};
}

// Where the control changes the frame drawFrame(name) answers (on the screen, in its
// coordinates); the control is shown again afterwards.
template <class DrawFrame>
Rect InkOfControl(UIBase& control, DrawFrame drawFrame)
{
    const plat::Surface shown = drawFrame("shown");
    control.SetVisible(0, 0);
    const plat::Surface hidden = drawFrame("hidden");
    control.SetVisible(1, 0);
    return DifferenceBounds(shown, hidden);
}
