#include "KVMainReduced.h"

#include "AllUIManReduced.h"
#include "AppController.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "HomeCommon.h"
#include "ImageCell.h"
#include "KVScreenImage.h"
#include "LayoutTable.h"
#include "RectHelpers.h"

#include <algorithm>

namespace {

constexpr Rect kContentFill{2, 35, 174, 174};
constexpr Rect kSideStrips[2] = {{0, 35, 2, 174}, {174, 35, 2, 174}};
constexpr int kContentColour = 4;
constexpr int kSideColour = 6;
constexpr int kContentRect = 2;

}  // namespace

AllUIMan* KVMainReduced::MakeListBoard()
{
    auto* board = new AllUIManReduced(this);
    board->SetPrevFocusKey(int16_t(kKeyUp));
    return board;
}

// The content area's outline, its top corners rounded.
void KVMainReduced::PaintContentFrame(KVScreenImage* surface)
{
    if (!surface)
        return;
    const uint32_t dark = MakeColour(36, 60, 113);
    static const int32_t kLines[][4] = {{2, 39, 2, 206},     {5, 35, 169, 35},     {3, 36, 5, 36},
                                        {3, 37, 3, 39},      {3, 206, 173, 206},   {173, 39, 173, 206},
                                        {169, 36, 171, 36},  {172, 37, 172, 39}};
    for (const auto& l : kLines)
        surface->DrawLine(l[0], l[1], l[2], l[3], dark);
}

void KVMainReduced::Show(KVScreenImage* surface, int32_t, int32_t)
{
    if (!surface || GetScreenState() != kHome)
        return;
    surface->FillRect(kContentFill, LayoutColourRef(kContentColour));
    for (const Rect& strip : kSideStrips)
        surface->FillRect(strip, LayoutColourRef(kSideColour));
    PaintContentFrame(surface);
}

void KVMainReduced::ShowRect(const Painter& painter)
{
    KVScreenImage* surface = painter.Surface();
    if (!surface)
        return;
    const int32_t state = GetScreenState();
    if (state >= kOnlineFromMode1 && state <= kChannels) {
        PaintTitle(surface, painter.Origin().x, painter.Origin().y, painter.Clip().x, painter.Clip().y, painter.Clip().w, painter.Clip().h);
        return;
    }
    if (state != kHome)
        return;
    Rect content;
    AppController::Instance().GetLayoutTable().GetRect(&content, kContentRect);
    Rect area;
    IntersectRect(&area, content, Rect{painter.Clip().x, painter.Clip().y, painter.Clip().w, painter.Clip().h});
    if (area.w > 0 && area.h > 0)
        surface->FillRect(area, LayoutColourRef(kContentColour));
    PaintContentFrame(surface);
}

// The full screens over the home screen: the title picture whole on the first paint after a
// switch, then only where the clip meets it; the frame beside it.
void KVMainReduced::PaintTitle(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t clipX,
                               int32_t clipY, int32_t clipW, int32_t clipH)
{
    FrameDecoration frame;
    frame.cell = FrameImage();
    const Rect clip{clipX, clipY, clipW, clipH};
    if (TitlePaintFlag()) {
        surface->DrawSprite(TitleImage(), 2, 2, nullptr);
        frame.destination = Rect{44, 0, 127, 208};
        ClearTitlePaint();
    } else {
        Rect part;
        IntersectRect(&part, Rect{clipX + originX, clipY + originY, clipW, clipH}, Rect{3, 0, 54, 208});
        if (part.w > 0 && part.h > 0)
            surface->DrawSprite(TitleImage(), 2, 2, &part);
        frame.destination = Rect{55, 0, 117, 208};
    }
    DrawScreenFrame(surface, frame.cell ? &frame : nullptr, nullptr, LayoutPoint{0, 0}, &clip);
}
