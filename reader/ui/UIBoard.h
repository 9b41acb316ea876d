// Container control; the root board stands for the whole screen and receives every
// input event from the event router.
// Stand-in until the widget toolkit lands: children are kept and drawn on a full
// redraw (event 0x100A); every other event is offered to the children in order and
// then counts as consumed.
#pragma once

#include "UIBase.h"

#include <cstdint>
#include <vector>

class UIBoard : public UIBase {
public:
    UIBoard() = default;
    UIBoard(uint32_t id, uint16_t w, uint16_t h, uint32_t background, uint8_t upHold);
    ~UIBoard() override;

    // The root board, made on first use over the back buffer at the screen size.
    static UIBoard* GetRoot();
    // Tests: drop the root board.
    static void ResetRootForTests();

    void PaintRect(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t, int32_t, int32_t,
                   int32_t) override
    {
        Draw(surface, originX, originY);
    }
    void Draw(KVScreenImage* surface, int32_t originX, int32_t originY) override;
    void InvalidateRect(int32_t, int32_t, int32_t, int32_t) {}
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    void SetScreen(KVScreenImage* surface) override;

    void AddChild(int32_t x, int32_t y, UIBase* child, int repaint, int removeFirst);
    void RemoveChild(UIBase* child, int repaintBoard, int repaintArea);
    void ClearChildren();
    uint32_t GetChildCount() const { return uint32_t(m_children.size()); }
    UIBase* GetChild(uint32_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    // Draws the whole root board and copies the back buffer to the window.
    void RedrawAll();

private:
    std::vector<UIBase*> m_children;
    uint32_t m_background = 0;
};
