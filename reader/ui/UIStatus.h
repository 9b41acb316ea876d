// One line of up to ten label/value items. The texts are the caller's: it keeps them
// alive while they are shown.
#pragma once

#include "LayoutTable.h"
#include "TextStyle.h"
#include "UIBase.h"

#include <cstdint>

// A label style and, 8 bytes after its start, a value style.
struct UIStatusStyles {
    TextStyle label;
    uint16_t spare = 0;
    TextStyle value;
};

class UIStatus : public UIBase {
public:
    static constexpr uint32_t kId = 9987;
    static constexpr int16_t kMaxItems = 10;

    UIStatus(int32_t w, int32_t h);

    // No clipped drawing: a repaint draws the whole control.
    void PaintRect(const Painter& painter) override { PaintRectByDraw(painter); }
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 0; }

    // The new index, or -1 when the line is full.
    int AddItem(const char16_t* label, const char16_t* value);
    // Replaces an item, or starts an empty line at index 0; -1 otherwise.
    int SetItem(int index, const char16_t* label, const char16_t* value);
    int16_t GetItemCount() const { return m_count; }
    const char16_t* GetLabel(int index) const { return index >= 0 && index < m_count ? m_labels[index] : nullptr; }
    const char16_t* GetValue(int index) const { return index >= 0 && index < m_count ? m_values[index] : nullptr; }
    // Styles with a size of 0 are not taken.
    void SetLabelStyle(const TextStyle* style);
    void SetValueStyle(const TextStyle* style);
    void SetStyles(const UIStatusStyles* pair);
    // Pixels between wrapped lines; -1 (the default) leaves the text's own spacing.
    void SetLineSpacing(int32_t spacing) { m_lineSpacing = spacing; }
    // 1: every item starts a line of its own (a narrow line would split the next item's
    // words); 0 (the default): each text follows the one before.
    void SetItemPerLine(int on) { m_itemPerLine = on; }

private:
    // Draws one text from position; answers where the next one starts, after the gap, and
    // puts where the text ended into end (untouched for a NULL text).
    LayoutPoint DrawPart(const Painter& painter, const Rect& area, const TextStyle& style, const char16_t* text,
                         LayoutPoint position, LayoutPoint* end) const;
    // Where a text ended when that is a line's start, else the start of the next line.
    LayoutPoint StartOfLine(const Painter& painter, const Rect& area, LayoutPoint end) const;

    const char16_t* m_values[kMaxItems] = {};
    const char16_t* m_labels[kMaxItems] = {};
    int16_t m_count = 0;
    int32_t m_lineSpacing = -1;
    int m_itemPerLine = 0;
    TextStyle m_valueStyle{11, 0, 17, 17, 17, 0};
    TextStyle m_labelStyle{11, 0, 17, 17, 17, 0};
};
