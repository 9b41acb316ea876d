#include "UIStatic.h"

#include "AppController.h"
#include "UIBoard.h"

UIStatic::UIStatic(ShowInterface* inner, uint32_t id, int32_t w, int32_t h) : UIBase(id), m_inner(inner)
{
    SetSize(w, h);
    InitEnabled(0);
}

void UIStatic::PaintRect(const Painter& painter)
{
    if (!m_inner)
        return;
    // The background lies at its board's corner: the page is painted from the same place.
    m_inner->ShowRect(painter);
}

Rect UIStatic::PaintArea() const
{
    // The screen, seen from the static: its page stands at fixed places of the screen,
    // wherever its board stands, and never past the screen's edge.
    LayoutPoint at{GetRect().x, GetRect().y};
    for (const UIBoard* board = GetParent(); board; board = board->GetParent()) {
        at.x += board->GetRect().x;
        at.y += board->GetRect().y;
    }
    const Rect screen = AppController::Instance().GetScreenArea();
    return Rect{screen.x - at.x, screen.y - at.y, screen.w, screen.h};
}

void UIStatic::Draw(const Painter& painter)
{
    if (!m_inner)
        return;
    // The page's whole paint takes the place of the board the control stands on, and keeps
    // the part being redrawn: the page draws past the static at fixed places of the screen.
    m_inner->Show(painter.OutOf(GetRect()));
}
