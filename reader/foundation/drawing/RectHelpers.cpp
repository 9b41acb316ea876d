/*
 * Pure geometry on Rect values: builders, inset and grow, union, intersection, inclusive hit
 * tests, proportional scaling and two clamps. ClipToSurface cuts a source and a destination
 * rectangle in step, one axis at a time through CutAxis, and ClampRectToBox fits each axis through
 * ClampSpan. No state is shared: each function writes its out parameter, except that GrowRect also
 * raises its input's origin and ClipToSurface edits both rectangles in place.
 */
#include "RectHelpers.h"

#include <algorithm>

void ClearRect(Rect* r)
{
    *r = Rect{};
}

void MakeRect(Rect* out, int32_t x, int32_t y, int32_t w, int32_t h)
{
    *out = Rect{x, y, w, h};
}

void MakeOffsetRect(Rect* out, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy)
{
    *out = Rect{x + dx, y + dy, w, h};
}

void InsetRect(Rect* out, const Rect& r, int32_t dx, int32_t dy)
{
    *out = Rect{r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
}

void GrowRect(Rect* out, Rect* r, int32_t dx, int32_t dy)
{
    r->x = std::max(r->x, dx);
    r->y = std::max(r->y, dy);
    *out = Rect{r->x - dx, r->y - dy, r->w + 2 * dx, r->h + 2 * dy};
}

void IntersectRect(Rect* out, const Rect& a, const Rect& b)
{
    *out = a.Intersect(b);
}

Rect UniteRects(const Rect& a, const Rect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return Rect{left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

int RectsOverlap(const Rect& a, const Rect& b)
{
    // Touching edges count as overlap: (0,0,10,10) and (10,0,5,5) overlap because both contain x =
    // 10.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

int PointInRect(int32_t x, int32_t y, const Rect& r)
{
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

int HitTestRect(int32_t x, int32_t y, const Rect& r)
{
    return PointInRect(x, y, r);
}

namespace {

int32_t Scale(int32_t value, int32_t target, int32_t source)
{
    if (source == 0)
        return 0;
    // The product is taken in 64 bits so that a large coordinate times a large target size cannot
    // overflow before the division.
    return int32_t(int64_t(value) * target / source);
}

}  // namespace

void ScaleRect(Rect* out, const Rect& target, const Rect& source, const Rect& r)
{
    if (target.w == source.w && target.h == source.h) {
        *out = r;
        return;
    }
    *out = Rect{Scale(r.x, target.w, source.w), Scale(r.y, target.h, source.h), Scale(r.w, target.w, source.w),
                Scale(r.h, target.h, source.h)};
}

void ScaleRectKeepAspect(Rect* out, const Rect& target, const Rect& source, const Rect& r)
{
    const int64_t sw = source.w, sh = source.h;
    if (sw <= 0 || sh <= 0) {
        ClearRect(out);
        return;
    }
    int64_t fw = target.w, fh = target.h;
    // This fits the target to the source's aspect. With source 200x100 and target 300x300, 100*300
    // <= 200*300, so fh becomes 100*300/200 = 150 and every coordinate of r is scaled by 300/200.
    if (sh * fw <= sw * fh)
        fh = sh * fw / sw;
    else
        fw = sw * fh / sh;
    if (fw == sw && fh == sh) {
        *out = r;
        return;
    }
    // Integer division can leave the fit off the source's aspect. With source 3x2 and target 4x4,
    // fh = 2*4/3 = 2, and 4*2 != 2*3, so the result is cleared rather than scaled unevenly.
    if (fw * sh != fh * sw) {
        ClearRect(out);
        return;
    }
    *out = Rect{int32_t(r.x * fw / sw), int32_t(r.y * fw / sw), int32_t(r.w * fw / sw), int32_t(r.h * fw / sw)};
}

namespace {

// One axis: the destination's part inside [0, limit) and the source's matching part, in wide
// arithmetic so that a rectangle far off the surface cannot wrap round into it. False when
// nothing of either is left.
bool CutAxis(int32_t* srcPos, int32_t* srcLen, int32_t* dstPos, int32_t* dstLen, int32_t limit)
{
    int64_t sp = *srcPos, sl = *srcLen, dp = *dstPos, dl = *dstLen;
    // A destination starting left of 0 loses its first -dp pixels, and so does the source. For
    // example, dp = -5 with length 20 becomes 0 with length 15, and the source start moves 5
    // along.
    if (dp < 0) {
        sp -= dp;
        sl += dp;
        dl += dp;
        dp = 0;
    }
    const int64_t over = dp + dl - limit;
    if (over > 0) {
        dl -= over;
        sl -= over;
    }
    if (dl <= 0 || sl <= 0)
        return false;
    *srcPos = int32_t(sp);
    *srcLen = int32_t(sl);
    *dstPos = int32_t(dp);
    *dstLen = int32_t(dl);
    return true;
}

// One axis of ClampRectToBox: the span from start, size long, kept margin inside the box's
// span from boxStart, boxSize long.
void ClampSpan(int32_t* start, int32_t* size, int32_t boxStart, int32_t boxSize, int32_t margin)
{
    if (*start + *size + margin < boxStart + boxSize)
        return;
    if (*size + margin >= boxSize) {
        *start = margin;
        *size = boxStart + boxSize - 2 * margin;
    } else {
        *start = boxStart + boxSize - margin - *size;
    }
}

}  // namespace

void ClipToSurface(Rect* source, Rect* destination, int32_t widthLimit, int32_t heightLimit)
{
    // If either axis has nothing left, both rectangles are zeroed, so callers test for an empty
    // rectangle instead of a return value.
    if (!CutAxis(&source->x, &source->w, &destination->x, &destination->w, widthLimit) ||
        !CutAxis(&source->y, &source->h, &destination->y, &destination->h, heightLimit)) {
        ClearRect(source);
        ClearRect(destination);
    }
}

void ClampRectToBox(Rect* out, const Rect& box, const Rect& r, int32_t marginX, int32_t marginY)
{
    Rect c = r;
    ClampSpan(&c.x, &c.w, box.x, box.w, marginX);
    ClampSpan(&c.y, &c.h, box.y, box.h, marginY);
    *out = c;
}
