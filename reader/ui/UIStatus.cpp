#include "UIStatus.h"

#include "WrappedText.h"

#include <cstddef>

static_assert(offsetof(UIStatusStyles, value) == 8, "the value style follows the label style 8 bytes later");

UIStatus::UIStatus(int32_t w, int32_t h) : UIBase(kId)
{
    SetSize(w, h);
    InitEnabled(0);
}

int UIStatus::AddItem(const char16_t* label, const char16_t* value)
{
    if (m_count >= kMaxItems)
        return -1;
    m_labels[m_count] = label;
    m_values[m_count] = value;
    return m_count++;
}

int UIStatus::SetItem(int index, const char16_t* label, const char16_t* value)
{
    if (index >= 0 && index < m_count) {
        m_labels[index] = label;
        m_values[index] = value;
    } else if (index >= m_count && m_count == 0) {
        index = AddItem(label, value);
    } else {
        return -1;
    }
    Invalidate();
    return index;
}

void UIStatus::SetLabelStyle(const TextStyle* style)
{
    if (style && style->size)
        m_labelStyle = *style;
}

void UIStatus::SetValueStyle(const TextStyle* style)
{
    if (style && style->size)
        m_valueStyle = *style;
}

void UIStatus::SetStyles(const UIStatusStyles* pair)
{
    if (!pair)
        return;
    SetLabelStyle(&pair->label);
    SetValueStyle(&pair->value);
}

LayoutPoint UIStatus::DrawPart(const Painter& painter, const Rect& area, const TextStyle& style, const char16_t* text,
                               LayoutPoint position) const
{
    if (!text)
        return position;
    uint32_t consumed = 0;
    LayoutPoint next = painter.DrawWrappedTextFrom(area, style, text, position, m_lineSpacing, &consumed);
    // The gap parts items on one line; a text that ended its line leaves none.
    if (consumed && next.x > 0)
        next.x += 8 * int32_t(style.size) / 5;
    return next;
}

void UIStatus::Draw(const Painter& painter)
{
    if (!painter.Surface())
        return;
    const Rect r = GetRect();
    const Rect area{0, 0, r.w, r.h};
    LayoutPoint position;
    for (int16_t i = 0; i < m_count; ++i) {
        if (m_itemPerLine && i > 0 && position.x > 0)
            position = DrawPart(painter, area, m_labelStyle, u"\r\n", position);
        position = DrawPart(painter, area, m_labelStyle, m_labels[i], position);
        position = DrawPart(painter, area, m_valueStyle, m_values[i], position);
    }
}
