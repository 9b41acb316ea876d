#include "ReducedGeometry.h"

void ScaleRectKeepAspect(Rect* out, const Rect& target, const Rect& source, const Rect& r)
{
    const int64_t sw = source.w, sh = source.h;
    if (sw <= 0 || sh <= 0) {
        *out = Rect{};
        return;
    }
    int64_t fw = target.w, fh = target.h;
    if (sh * fw <= sw * fh)
        fh = sh * fw / sw;
    else
        fw = sw * fh / sh;
    if (fw == sw && fh == sh) {
        *out = r;
        return;
    }
    if (fw * sh != fh * sw) {
        *out = Rect{};
        return;
    }
    *out = Rect{int32_t(r.x * fw / sw), int32_t(r.y * fw / sw), int32_t(r.w * fw / sw), int32_t(r.h * fw / sw)};
}

void ClampRectToBox(Rect* out, const Rect& box, const Rect& r, int32_t marginX, int32_t marginY)
{
    Rect c = r;
    if (r.x + r.w + marginX >= box.x + box.w) {
        if (r.w + marginX >= box.w) {
            c.x = marginX;
            c.w = box.x + box.w - 2 * marginX;
        } else {
            c.x = box.x + box.w - marginX - r.w;
        }
    }
    if (r.y + r.h + marginY >= box.y + box.h) {
        if (r.h + marginY >= box.h) {
            c.y = marginY;
            c.h = box.y + box.h - 2 * marginY;
        } else {
            c.y = box.y + box.h - marginY - r.h;
        }
    }
    *out = c;
}
