// The back buffer as one control sees it: moved to the control's place (its top-left
// corner is (0, 0)) and with the part being repainted in the control's own coordinates. A
// board hands each child a painter moved into the child's rectangle, so no control adds
// its parents' origins by hand.
#pragma once

#include "LayoutTable.h"
#include "Rect.h"

class KVScreenImage;

class Painter {
public:
    Painter(KVScreenImage* surface, const LayoutPoint& origin, const Rect& clip)
        : m_surface(surface), m_origin(origin), m_clip(clip)
    {
    }

    KVScreenImage* Surface() const { return m_surface; }
    // Where the control's (0, 0) lies on the surface.
    const LayoutPoint& Origin() const { return m_origin; }
    // The part being repainted, in the control's coordinates.
    const Rect& Clip() const { return m_clip; }
    // A rectangle of the control's coordinates on the surface.
    Rect OnSurface(const Rect& r) const { return Rect{r.x + m_origin.x, r.y + m_origin.y, r.w, r.h}; }
    Rect SurfaceClip() const { return OnSurface(m_clip); }
    // The painter of a child at r (in this control's coordinates): moved to its corner. The
    // clip stays the same part of the screen; the child is not cut to its rectangle.
    Painter Into(const Rect& r) const
    {
        return Painter(m_surface, LayoutPoint{m_origin.x + r.x, m_origin.y + r.y},
                       Rect{m_clip.x - r.x, m_clip.y - r.y, m_clip.w, m_clip.h});
    }

private:
    KVScreenImage* m_surface;
    LayoutPoint m_origin;
    Rect m_clip;
};
