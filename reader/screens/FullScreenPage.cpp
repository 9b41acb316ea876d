#include "FullScreenPage.h"

#include "HomeCommon.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"

namespace {

constexpr int32_t kSkinBarTop = 299;
constexpr int32_t kSkinBarCap = 6;
constexpr int32_t kSkinBarHeight = 21;

Rect Moved(const Rect& r, int32_t dx, int32_t dy)
{
    return Rect{r.x + dx, r.y + dy, r.w, r.h};
}

// The bar of the 240 x 320 pages: the middle picture stretched between the two caps.
void PaintSkinPictureBar(KVScreenImage* surface, const Rect& page, const Rect& clip)
{
    const int32_t top = page.y + kSkinBarTop;
    surface->DrawSpriteStretched(home::Skin(263), Rect{page.x + kSkinBarCap, top, page.w - 2 * kSkinBarCap,
                                                       kSkinBarHeight}, &clip);
    surface->DrawSprite(home::Skin(212), page.x, top, &clip);
    surface->DrawSprite(home::Skin(213), page.x + page.w - kSkinBarCap, top, &clip);
}

}  // namespace

void FullScreenPage::ShowRect(const Painter& painter)
{
    KVScreenImage* surface = painter.Surface();
    if (!surface)
        return;
    const PageLook look = Look();
    const Rect page = painter.OnSurface(look.page);
    const Rect asked = painter.SurfaceClip();
    Rect clip = asked;
    if (look.wholeFirstPaint && m_firstPaint)
        clip = page;
    else if (look.clipToPage)
        IntersectRect(&clip, page, asked);
    m_firstPaint = 0;
    if (look.clipToPage && (clip.w <= 0 || clip.h <= 0))
        return;
    Rect area;
    IntersectRect(&area, page, clip);
    if (area.w > 0 && area.h > 0)
        surface->FillRect(area, look.backdrop);
    if (look.picture)
        surface->DrawSpriteStretched(look.picture, Moved(look.pictureArea, painter.Origin().x, painter.Origin().y), &clip);
    DrawScreenFrame(surface, look.decoration.cell ? &look.decoration : nullptr, nullptr,
                    LayoutPoint{painter.Origin().x, painter.Origin().y}, &clip);
    PaintContent(surface, painter.Origin().x, painter.Origin().y, clip);
    if (look.bar == PageBar::kSkinPictures)
        PaintSkinPictureBar(surface, page, clip);
    else if (look.bar == PageBar::kBuildBar)
        home::DrawSkinBottomBar(surface, LayoutPoint{painter.Origin().x, painter.Origin().y}, clip);
    PaintOverBar(surface, painter.Origin().x, painter.Origin().y, clip);
}
