/*
 * Turns a rectangle measured in design units into page coordinates through ScaleRect.
 */
#include "KVPageGeometry.h"

#include "RectHelpers.h"

Rect KVPageGeometry::Scale(const Rect& r) const
{
    Rect out;
    ScaleRect(&out, page, design, r);
    return out;
}
