/*
 * Paints a full-screen page in fixed layers, cut to one clip. The clip comes from the page's
 * PageLook: the whole page on a first paint that asks for it, otherwise the asked area, cut to the
 * page when the look says so. Over it go the backdrop colour, any stretched picture, the frame,
 * the subclass's content, the chosen bottom bar and the subclass's over-bar drawing.
 */
#include "FullScreenPage.h"

#include "HomeCommon.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"

namespace {

constexpr int32_t kSkinBarTop = 299;
constexpr int32_t kSkinBarCap = 6;
constexpr int32_t kSkinBarHeight = 21;

// The bar of the 240 x 320 pages: the middle picture stretched between the two caps.
void PaintSkinPictureBar(const Painter& painter, const Rect& page)
{
    const Rect clip = painter.SurfaceClip();
    const int32_t top = page.y + kSkinBarTop;
    // The middle stretches from one cap's width in to one cap's width from the right edge, and the
    // two caps are then drawn over its ends.
    painter.DrawSpriteStretched(home::Skin(263), Rect{page.x + kSkinBarCap, top, page.w - 2 * kSkinBarCap,
                                                      kSkinBarHeight}, &clip);
    painter.DrawSprite(home::Skin(212), page.x, top, &clip);
    painter.DrawSprite(home::Skin(213), page.x + page.w - kSkinBarCap, top, &clip);
}

// The part of the page this paint covers, in the page's coordinates.
Rect PaintedPart(const PageLook& look, const Rect& asked, int firstPaint)
{
    if (look.wholeFirstPaint && firstPaint)
        return look.page;
    Rect clip = asked;
    if (look.clipToPage)
        IntersectRect(&clip, look.page, asked);
    return clip;
}

}  // namespace

void FullScreenPage::ShowRect(const Painter& asked)
{
    const PageLook look = Look();
    const Painter painter = asked.WithClip(PaintedPart(look, asked.Clip(), m_firstPaint));
    // Cleared before the empty-clip return, so a first paint whose clip is empty still counts as
    // done.
    m_firstPaint = 0;
    const Rect& clip = painter.Clip();
    if (look.clipToPage && (clip.w <= 0 || clip.h <= 0))
        return;
    home::FillInClip(painter, look.page, look.backdrop);
    if (look.picture) {
        const Rect surfaceClip = painter.SurfaceClip();
        painter.DrawSpriteStretched(look.picture, look.pictureArea, &surfaceClip);
    }
    home::DrawFrame(painter, look.decoration.cell ? &look.decoration : nullptr);
    PaintContent(painter);
    if (look.bar == PageBar::kSkinPictures)
        PaintSkinPictureBar(painter, look.page);
    else if (look.bar == PageBar::kBuildBar)
        home::DrawSkinBottomBar(painter);
    PaintOverBar(painter);
}
