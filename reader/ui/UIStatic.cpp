#include "UIStatic.h"

UIStatic::UIStatic(ShowInterface* inner, uint32_t id, int32_t w, int32_t h) : UIBase(id), m_inner(inner)
{
    SetSize(w, h);
    InitEnabled(0);
}

void UIStatic::Paint(const Painter& painter)
{
    if (!m_inner)
        return;
    const LayoutPoint parent = ParentOrigin(painter);
    const Rect& clip = painter.Clip();
    m_inner->ShowRect(painter.Surface(), parent.x, parent.y, clip.x, clip.y, clip.w, clip.h);
}

void UIStatic::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    if (m_inner)
        m_inner->Show(surface, originX, originY);
}
