/*
 * Draws a row of label/value text pairs kept as caller-owned pointers, each text flowing on from
 * where the one before ended and wrapping inside the control. AddItem and SetItem fill the two
 * parallel arrays. Draw walks them in order, and DrawPart hands back both the next start point and
 * where the text ended. StartOfLine uses that end point to break the line when each item is set to
 * take a line of its own.
 */
#include "UIStatus.h"

#include "WrappedText.h"

#include <cstddef>

// Holds UIStatusStyles to its header's layout: a change to TextStyle's size or alignment that
// moves the value style stops the build.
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
                               LayoutPoint position, LayoutPoint* end) const
{
    if (!text)
        return position;
    uint32_t consumed = 0;
    *end = painter.DrawWrappedTextFrom(area, style, text, position, m_lineSpacing, &consumed);
    LayoutPoint next = *end;
    // Every text that drew something is followed by the gap, also one that ended its line.
    if (consumed)
        next.x += 8 * int32_t(style.size) / 5;
    return next;
}

LayoutPoint UIStatus::StartOfLine(const Painter& painter, const Rect& area, LayoutPoint end) const
{
    // An end at x 0 means the last text already stopped at a line's left edge, so no second break
    // is made.
    if (end.x == 0)
        return end;
    uint32_t consumed = 0;
    return painter.DrawWrappedTextFrom(area, m_labelStyle, u"\r\n", end, m_lineSpacing, &consumed);
}

void UIStatus::Draw(const Painter& painter)
{
    if (!painter.Surface())
        return;
    const Rect r = GetRect();
    const Rect area{0, 0, r.w, r.h};
    // Both points start default-built. end moves only when a text is drawn, so StartOfLine
    // measures from the last non-NULL text.
    LayoutPoint position;
    LayoutPoint end;
    for (int16_t i = 0; i < m_count; ++i) {
        // An item on a line of its own starts at the left edge, with no gap before it.
        if (m_itemPerLine && i > 0)
            position = StartOfLine(painter, area, end);
        position = DrawPart(painter, area, m_labelStyle, m_labels[i], position, &end);
        position = DrawPart(painter, area, m_valueStyle, m_values[i], position, &end);
    }
}
