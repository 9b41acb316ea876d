#include "UIStatic.h"

#include <cstdint>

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
    // Anywhere on the screen, wherever its board stands: no screen is larger than that.
    return Rect{-INT16_MAX, -INT16_MAX, 2 * INT16_MAX, 2 * INT16_MAX};
}

void UIStatic::Draw(const Painter& painter)
{
    if (!m_inner)
        return;
    // The page's whole paint takes the place of the board the control stands on, and keeps
    // the part being redrawn: the page draws past the static at fixed places of the screen.
    m_inner->Show(painter.OutOf(GetRect()));
}
