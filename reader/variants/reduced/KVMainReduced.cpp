/*
 * Paints the reduced build's home screen and makes its main list board. Show draws only while the
 * screen state is home: it fills the content area and the two side strips with their layout
 * colours, then draws the outline. PaintHome fills the layout's content rectangle clipped and
 * draws the same outline. Both paint paths end with PaintContentFrame, so the frame always lies
 * over the fills.
 */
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
// Two-pixel strips at the far left and at x 174, filled with their own colour beside the content.
constexpr Rect kSideStrips[2] = {{0, 35, 2, 174}, {174, 35, 2, 174}};
constexpr int kContentColour = 4;
constexpr int kSideColour = 6;
constexpr int kContentRect = 2;

}  // namespace

AllUIMan* KVMainReduced::MakeListBoard()
{
    auto* board = new AllUIManReduced(this);
    // The board is set to take Up as its previous-focus key before it is handed back.
    board->SetPrevFocusKey(int16_t(kKeyUp));
    return board;
}

// The content area's outline, its top corners rounded.
void KVMainReduced::PaintContentFrame(const Painter& painter)
{
    const uint32_t dark = MakeColour(36, 60, 113);
    // Each row is one line as x1, y1, x2, y2. The short steps at x 3 to 5 and x 169 to 172 round
    // off the two top corners.
    static const int32_t kLines[][4] = {{2, 39, 2, 206},     {5, 35, 169, 35},     {3, 36, 5, 36},
                                        {3, 37, 3, 39},      {3, 206, 173, 206},   {173, 39, 173, 206},
                                        {169, 36, 171, 36},  {172, 37, 172, 39}};
    for (const auto& l : kLines)
        painter.DrawLine(l[0], l[1], l[2], l[3], dark);
}

void KVMainReduced::Show(const Painter& painter)
{
    if (GetScreenState() != kHome)
        return;
    painter.FillRect(kContentFill, LayoutColourRef(kContentColour));
    for (const Rect& strip : kSideStrips)
        painter.FillRect(strip, LayoutColourRef(kSideColour));
    PaintContentFrame(painter);
}

// The content area in its colour, under its frame.
void KVMainReduced::PaintHome(const Painter& painter)
{
    FillClipped(painter, kContentRect, kContentColour);
    PaintContentFrame(painter);
}
