/*
 * Plain rectangle arithmetic on Rect values. Overlap and point tests treat edges as inclusive.
 * Scaling uses 64-bit products. ClipToSurface trims a source and destination pair together, axis
 * by axis.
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
    // r itself is changed here. For example, r.x = 2 and dx = 5 raise r.x to 5, so out.x becomes 0
    // and the result never starts left of or above 0.
    r->x = std::max(r->x, dx);
    r->y = std::max(r->y, dy);
    *out = Rect{r->x - dx, r->y - dy, r->w + 2 * dx, r->h + 2 * dy};
}

void IntersectRect(Rect* out, const Rect& a, const Rect& b)
{
    *out = a.Intersect(b);
}

int RectsOverlap(const Rect& a, const Rect& b)
{
    // Rectangles that merely touch along an edge count as overlapping.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

int PointInRect(int32_t x, int32_t y, const Rect& r)
{
    // A point on the right or bottom edge (x == r.x + r.w) is a hit.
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
    // The 64-bit product keeps large values from overflowing; for example, 100 * 240 / 176 gives
    // 136, rounded toward zero.
    return int32_t(int64_t(value) * target / source);
}

}  // namespace

void ScaleRect(Rect* out, const Rect& target, const Rect& source, const Rect& r)
{
    // Equal sizes answer r unchanged, even when the two rectangles' origins differ.
    if (target.w == source.w && target.h == source.h) {
        *out = r;
        return;
    }
    *out = Rect{Scale(r.x, target.w, source.w), Scale(r.y, target.h, source.h), Scale(r.w, target.w, source.w),
                Scale(r.h, target.h, source.h)};
}

namespace {

// One axis: the destination's part inside [0, limit) and the source's matching part, in wide
// arithmetic so that a rectangle far off the surface cannot wrap round into it. False when
// nothing of either is left.
bool CutAxis(int32_t* srcPos, int32_t* srcLen, int32_t* dstPos, int32_t* dstLen, int32_t limit)
{
    int64_t sp = *srcPos, sl = *srcLen, dp = *dstPos, dl = *dstLen;
    // A destination starting left of 0 cuts the same amount off the source's start. For example,
    // dstPos -3 with length 10 becomes 0 with length 7, and the source moves 3 right and loses 3.
    if (dp < 0) {
        sp -= dp;
        sl += dp;
        dl += dp;
        dp = 0;
    }
    // The overhang past the limit comes off both lengths. For example, dstPos 170 with length 20
    // and limit 176 overhangs by 14, leaving 6.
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

}  // namespace

void ClipToSurface(Rect* source, Rect* destination, int32_t widthLimit, int32_t heightLimit)
{
    // The vertical axis is cut only when something remains horizontally.
    if (!CutAxis(&source->x, &source->w, &destination->x, &destination->w, widthLimit) ||
        !CutAxis(&source->y, &source->h, &destination->y, &destination->h, heightLimit)) {
        // Both rectangles are zeroed together, so a caller never draws a partial pair.
        ClearRect(source);
        ClearRect(destination);
    }
}
