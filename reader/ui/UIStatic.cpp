#include "UIStatic.h"

UIStatic::UIStatic(ShowInterface* inner, uint32_t id, int32_t w, int32_t h) : UIBase(id), m_inner(inner)
{
    SetSize(w, h);
    InitEnabled(0);
}

void UIStatic::PaintRect(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t clipX, int32_t clipY,
                         int32_t clipW, int32_t clipH)
{
    if (m_inner)
        m_inner->ShowRect(surface, originX, originY, clipX, clipY, clipW, clipH);
}

void UIStatic::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    if (m_inner)
        m_inner->Show(surface, originX, originY);
}
