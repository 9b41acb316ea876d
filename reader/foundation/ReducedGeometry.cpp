/*
 * Geometry and word helpers for the 176 x 220 screens. Each function works only on its arguments,
 * except ReducedListBase, which caches a layout metric on first use.
 */
#include "ReducedGeometry.h"

#include "AppController.h"
#include "RectHelpers.h"

namespace {

constexpr int32_t kListBase = 198;

bool IsWordChar(char16_t c)
{
    // Control characters are not printable; DEL is the last of them.
    if (c < 0x20 || c == 0x7F)
        return false;
    for (char16_t separator : {u' ', u',', u'.', u':', u';', u'?'})
        if (c == separator)
            return false;
    return true;
}

}  // namespace

uint32_t CountWordChars(const char16_t* text, uint32_t start, uint32_t max)
{
    if (!text)
        return 0;
    // The scan up to start stops at a terminator, so a start past the end of the text counts 0
    // instead of reading beyond it.
    for (uint32_t i = 0; i < start; ++i)
        if (!text[i])
            return 0;
    uint32_t n = 0;
    while (n < max && text[start + n] && IsWordChar(text[start + n]))
        ++n;
    return n;
}

int32_t ReducedListBase()
{
    // The static is computed once on the first call; later changes to metric 0 are not seen.
    static const int32_t value = kListBase - AppController::Instance().GetLayoutTable().GetMetric(0);
    return value;
}

void ScaleRectKeepAspect(Rect* out, const Rect& target, const Rect& source, const Rect& r)
{
    const int64_t sw = source.w, sh = source.h;
    if (sw <= 0 || sh <= 0) {
        ClearRect(out);
        return;
    }
    int64_t fw = target.w, fh = target.h;
    // For example, source 176 x 220 and target 240 x 320 give 52800 <= 56320, so the height
    // becomes 220 * 240 / 176 = 300 and the fitted size is 240 x 300.
    if (sh * fw <= sw * fh)
        fh = sh * fw / sw;
    else
        fw = sw * fh / sh;
    if (fw == sw && fh == sh) {
        *out = r;
        return;
    }
    // Integer division can spoil the fit; in that case the result is all zeros. The 240 x 300 fit
    // passes, since 240 * 220 equals 300 * 176.
    if (fw * sh != fh * sw) {
        ClearRect(out);
        return;
    }
    *out = Rect{int32_t(r.x * fw / sw), int32_t(r.y * fw / sw), int32_t(r.w * fw / sw), int32_t(r.h * fw / sw)};
}

void ClampRectToBox(Rect* out, const Rect& box, const Rect& r, int32_t marginX, int32_t marginY)
{
    Rect c = r;
    // Only the right and bottom edges are checked; a rectangle hanging off the left or top stays
    // as it is.
    if (r.x + r.w + marginX >= box.x + box.w) {
        if (r.w + marginX >= box.w) {
            c.x = marginX;
            c.w = box.x + box.w - 2 * marginX;
        } else {
            // For example, box (0, 0, 176, 220), r.x 160, r.w 30 and margin 4 give c.x = 176 - 4 -
            // 30 = 142.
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
