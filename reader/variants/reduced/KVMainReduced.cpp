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
void KVMainReduced::PaintContentFrame(const Painter& painter)
{
    if (!painter.Surface())
        return;
    const uint32_t dark = MakeColour(36, 60, 113);
    static const int32_t kLines[][4] = {{2, 39, 2, 206},     {5, 35, 169, 35},     {3, 36, 5, 36},
                                        {3, 37, 3, 39},      {3, 206, 173, 206},   {173, 39, 173, 206},
                                        {169, 36, 171, 36},  {172, 37, 172, 39}};
    for (const auto& l : kLines)
        painter.DrawLine(l[0], l[1], l[2], l[3], dark);
}

void KVMainReduced::Show(const Painter& painter)
{
    if (!painter.Surface() || GetScreenState() != kHome)
        return;
    painter.FillRect(kContentFill, LayoutColourRef(kContentColour));
    for (const Rect& strip : kSideStrips)
        painter.FillRect(strip, LayoutColourRef(kSideColour));
    PaintContentFrame(painter);
}

void KVMainReduced::ShowRect(const Painter& painter)
{
    if (!painter.Surface())
        return;
    const int32_t state = GetScreenState();
    if (state >= kOnlineFromMode1 && state <= kChannels) {
        PaintTitle(painter);
        return;
    }
    if (state != kHome)
        return;
    FillClipped(painter, kContentRect, kContentColour);
    PaintContentFrame(painter);
}

// The full screens over the home screen: the title picture whole on the first paint after a
// switch, then only where the clip meets it; the frame beside it.
void KVMainReduced::PaintTitle(const Painter& painter)
{
    FrameDecoration frame;
    frame.cell = FrameImage();
    if (TitlePaintFlag()) {
        painter.DrawSprite(TitleImage(), 2, 2, nullptr);
        frame.destination = Rect{44, 0, 127, 208};
        ClearTitlePaint();
    } else {
        Rect part;
        IntersectRect(&part, painter.Clip(), Rect{3, 0, 54, 208});
        if (part.w > 0 && part.h > 0) {
            const Rect onSurface = painter.OnSurface(part);
            painter.DrawSprite(TitleImage(), 2, 2, &onSurface);
        }
        frame.destination = Rect{55, 0, 117, 208};
    }
    home::DrawFrame(painter, frame.cell ? &frame : nullptr);
}
