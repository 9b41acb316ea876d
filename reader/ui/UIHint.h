// A rounded balloon with a title line and a text. It swallows every event handed to it.
#pragma once

#include "UIBase.h"

#include <cstdint>
#include <string>

struct UISize {
    int32_t w = 0;
    int32_t h = 0;
};

class UIHint : public UIBase {
public:
    static constexpr uint32_t kId = 9988;

    UIHint(int32_t w, int32_t h, const char16_t* title = nullptr, const char16_t* text = nullptr);

    // No clipped drawing: a repaint draws the whole control.
    void PaintRect(const Painter& painter) override { PaintRectByDraw(painter); }
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 1; }

    // A given size resizes; the text becomes title, line break, text; then a repaint.
    void SetText(const UISize* size, const char16_t* title, const char16_t* text);
    const std::u16string& GetText() const { return m_text; }
    Rect GetDrawnRect() const { return m_drawn; }

private:
    // A NULL title gives no title and no line break.
    void BuildText(const char16_t* title, const char16_t* text);

    std::u16string m_text;
    Rect m_drawn;
};
