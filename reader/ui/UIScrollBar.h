// The vertical scroll bar screens place beside a list: arrows, a track and a thumb that
// can be dragged. It moves nothing itself: it reports its position for the control it
// scrolls, and the screen moves that control.
#pragma once

#include "ImageCell.h"
#include "LayoutTable.h"
#include "UIBase.h"

#include <cstdint>

class UIScrollBar : public UIBase {
public:
    static constexpr int32_t kWidth = 12;
    static constexpr int32_t kMinHeight = 36;

    UIScrollBar(uint32_t id, uint16_t min, uint16_t max);

    // Drawn whole on every repaint: the bar is small and its thumb moves.
    void PaintRect(const Painter& painter) override { PaintRectByDraw(painter); }
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

    // The control whose id the position reports carry; the bar itself is refused.
    void SetTarget(UIBase* control);
    // The width stays 12, the height is at least 36.
    void SetExtent(const LayoutSize& size);
    void SetRange(uint16_t min, uint16_t max);
    // A different value is clamped to the range and repainted.
    void SetPosition(uint16_t position);
    uint16_t GetPosition() const { return m_position; }
    uint16_t GetMinimum() const { return m_min; }
    uint16_t GetMaximum() const { return m_max; }
    void SetStep(uint16_t step) { m_step = step; }
    void SetPageSize(uint16_t page) { m_pageSize = page; }
    void SetWrap(uint32_t wrap) { m_wrap = wrap; }
    int IsDragging() const { return m_dragging; }
    // The thumb in bar coordinates, as last laid out.
    Rect GetThumbRect() const { return m_thumb; }

private:
    enum Skin { kUp, kUpPressed, kDown, kDownPressed, kCapTop, kTile, kCapBottom, kSkinCount };
    // Puts the thumb where the position says (swapping a reversed range first).
    void Layout();
    void StepUp();
    void StepDown();
    void ReportPosition();
    int HandlePenDown(int32_t x, int32_t y);
    int HandleDrag(int32_t y);
    void DrawThumb(const Painter& painter) const;

    Rect m_thumb;
    uint16_t m_min;
    uint16_t m_max;
    uint16_t m_position;
    uint16_t m_step = 1;
    uint16_t m_pageSize = 1;
    uint32_t m_wrap = 0;
    UIBase* m_target = nullptr;
    int m_dragging = 0;
    int m_upPressed = 0;
    int m_downPressed = 0;
    int32_t m_lastPenY = 0;
    int32_t m_dragPixels = 0;
    const ImageCell* m_images[kSkinCount] = {};
    const ImageCell* m_dragImages[3] = {};
};
