/*
 * Paints the bottom bar of a 176-pixel-wide screen from two end caps and a middle image, and
 * defines the frame strips and outline data for that screen. Each cap is drawn whole when the
 * clip, shifted by the origin, touches its 6x14 box. The middle image is drawn only over the part
 * of the bar inside the clip. ReducedListBase answers a list base worked out once from layout
 * metric 0.
 */
#include "ReducedPainters.h"

#include "AppController.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"

namespace {

constexpr int kBottomStripRect = 7;
constexpr int32_t kBarY = 207;
constexpr int32_t kBarHeight = 14;
constexpr int32_t kCapWidth = 6;
constexpr int32_t kScreenWidth = 176;
constexpr int32_t kListBase = 198;

}  // namespace

const ScreenFrameRow kScreenFrame176 = {
    .stripsUnder = {{0, 0, 5, 206}, {172, 0, 5, 206}, {0, 0, kScreenWidth, 4}},
    .stripsOver = {{0, 0, 2, 206}, {173, 0, 3, 206}, {0, 0, kScreenWidth, 2}},
    .outline = {{2, 7, 2, 206}, {6, 3, 170, 3}, {4, 4, 6, 4}, {3, 5, 3, 7}, {3, 206, 173, 206},
                {173, 7, 173, 206}, {170, 4, 172, 4}, {172, 5, 172, 7}},
};

void DrawBottomBar176(const KVImage* leftCap, const KVImage* rightCap, const KVImage* middle, KVScreenImage* surface,
                      const LayoutPoint& origin, const Rect& clip)
{
    if (!surface)
        return;
    // The clip is given relative to the origin; shifting it puts it in the same screen coordinates
    // as the bar boxes below.
    const Rect c{clip.x + origin.x, clip.y + origin.y, clip.w, clip.h};
    if (leftCap && RectsOverlap(c, Rect{0, kBarY, kCapWidth, kBarHeight}))
        surface->DrawImageAt(leftCap, 0, kBarY, nullptr);
    const int32_t rightX = kScreenWidth - kCapWidth;
    if (rightCap && RectsOverlap(c, Rect{rightX, kBarY, kCapWidth, kBarHeight}))
        surface->DrawImageAt(rightCap, rightX, kBarY, nullptr);
    if (!middle)
        return;
    Rect part;
    IntersectRect(&part, Rect{kCapWidth, kBarY, rightX - kCapWidth, kBarHeight}, c);
    if (part.w <= 0 || part.h <= 0)
        return;
    Rect strip;
    AppController::Instance().GetLayoutTable().GetRect(&strip, kBottomStripRect);
    // The source row follows the clipped part, so the middle image's rows stay lined up with the
    // bar: a clip starting at y 210 gives part.y 210 and source y 3. The source column and width
    // come from layout rect 7, not from the part.
    const Rect source{strip.x, part.y - kBarY, strip.w, part.h};
    surface->DrawImage(middle, &part, &source);
}

int32_t ReducedListBase()
{
    // A function-local static is computed on the first call only, so later changes to the layout
    // table's metric 0 are not seen.
    static const int32_t value = kListBase - AppController::Instance().GetLayoutTable().GetMetric(0);
    return value;
}
