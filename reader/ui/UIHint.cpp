/*
 * Joins an optional title and a body text into one string, with a CR LF line break between them,
 * and draws it as a filled rounded box with an outline and the text wrapped inside. Draw stores
 * the box's place on the surface in m_drawn for GetDrawnRect. SetText can resize the hint,
 * rebuilds the text and asks for a repaint.
 */
#include "UIHint.h"

#include "KVScreenImage.h"
#include "WrappedText.h"

namespace {

constexpr int32_t kCorner = 4;
constexpr uint32_t kFill = MakeColour(239, 239, 239);
constexpr uint32_t kOutline = MakeColour(110, 110, 110);
constexpr TextStyle kTextStyle{13, 0, 17, 17, 17, 0};
constexpr int32_t kTextLeft = 3;
constexpr int32_t kTextTop = 5;

}  // namespace

UIHint::UIHint(int32_t w, int32_t h, const char16_t* title, const char16_t* text) : UIBase(kId)
{
    SetSize(w, h);
    BuildText(title, text);
}

void UIHint::BuildText(const char16_t* title, const char16_t* text)
{
    // Cleared first so that a later SetText replaces the old text instead of adding to it.
    m_text.clear();
    if (title) {
        m_text = title;
        m_text += u"\r\n";
    }
    if (text)
        m_text += text;
}

void UIHint::SetText(const UISize* size, const char16_t* title, const char16_t* text)
{
    if (size)
        SetSize(size->w, size->h);
    BuildText(title, text);
    Invalidate();
}

void UIHint::Draw(const Painter& painter)
{
    if (m_text.empty())
        return;
    const Rect r = GetRect();
    const Rect box{0, 0, r.w, r.h};
    m_drawn = painter.OnSurface(box);
    painter.FillRoundRect(box, kCorner, kCorner, kFill);
    painter.DrawRoundRect(box, kCorner, kCorner, kOutline);
    // Every line keeps the margin inside the outline, not only the first.
    const Rect inside{kTextLeft, 0, r.w - 2 * kTextLeft, r.h};
    // The text box spans the full height, and kTextTop goes to DrawWrappedText as the first line's
    // offset from the top.
    painter.DrawWrappedText(inside, kTextStyle, m_text.c_str(), -1, kTextTop);
}
