/*
 * Draws a full-screen board from the shared layout table: its whole area in the title colour, the
 * content rectangle in the fill colour, the screen frame, then the label near the top of the
 * content. Key-up, pen-up and redraw-all events make it repaint everything, and every event is
 * reported as taken.
 */
#include "PlaceholderBoard.h"

#include "AppController.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "KVScreenImage.h"

namespace {

constexpr int kContentRect = 2;
constexpr int kContentColour = 1;
constexpr int kLabelStyle = 0;
constexpr int kTitleColour = 2;

}  // namespace

// The board is built with zero size and then sized to what the controller reports, so it covers
// the whole screen.
PlaceholderBoard::PlaceholderBoard(uint32_t id, const char16_t* label) : UIBoard(id, 0, 0, 0, 0), m_label(label)
{
    uint16_t w = 0, h = 0;
    AppController::Instance().GetScreenSize(&w, &h);
    SetSize(w, h);
}

void PlaceholderBoard::Draw(const Painter& painter)
{
    KVScreenImage* surface = &painter.Surface();
    const LayoutTable& layout = AppController::Instance().GetLayoutTable();
    Rect content;
    layout.GetRect(&content, kContentRect);
    LayoutColour fill, title;
    layout.GetColour(&fill, kContentColour);
    layout.GetColour(&title, kTitleColour);
    const Rect r = GetRect();
    // This fill goes through the painter, so it is relative to the board, while the content
    // rectangle below is drawn straight on the surface at the layout table's coordinates.
    painter.FillRect(Rect{0, 0, r.w, r.h}, MakeColour(title.r, title.g, title.b));
    surface->FillRect(content, MakeColour(fill.r, fill.g, fill.b));
    DrawScreenFrame(painter, nullptr, nullptr);
    TextStyle style;
    layout.GetTextStyle(&style, kLabelStyle);
    surface->DrawString(content.x + 8, 16, m_label.c_str(), &style);
}

int PlaceholderBoard::HandleEvent(uint32_t code, int32_t, int32_t, uint32_t)
{
    if (code == kEventKeyUp || code == kEventPenUp || code == kEventRedrawAll)
        RedrawAll();
    return 1;
}
