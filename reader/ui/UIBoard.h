// Container control: holds child controls in insertion order (paint, hit-test and focus
// order), keeps the focused and the modal child, paints its children into the shared
// surface and hands every input event to the right child. The root board stands for
// the whole screen: it alone copies repainted areas to the window.
// A board never owns its children: whoever created a control deletes it.
#pragma once

#include "UIBase.h"

#include <cstdint>
#include <vector>

class UIBoard : public UIBase {
public:
    static constexpr uint32_t kCapacityStep = 10;

    UIBoard();
    UIBoard(uint32_t id, uint16_t w, uint16_t h, uint32_t background, uint8_t upHold);
    ~UIBoard() override;

    // The root board, made on first use over the back buffer at the screen size.
    static UIBoard* GetRoot();
    // Tests: drop the root board.
    static void ResetRootForTests();

    // The children overlapping the clip repaint it; no background is filled.
    void PaintRect(const Painter& painter) override;
    // The background (unless black), then every visible child whole.
    void Draw(const Painter& painter) override;
    // Its rectangle and whatever its shown children paint past it.
    Rect PaintArea() const override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    void OnFocusChanged(int focused) override;
    void SetOrigin(int32_t x, int32_t y) override;
    void SetScreen(KVScreenImage* surface) override;

    void AddChild(int32_t x, int32_t y, UIBase* child, int repaint, int removeFirst);
    void AddModalChild(int32_t x, int32_t y, UIBase* child);
    void RemoveChild(UIBase* child, int repaintBoard, int repaintArea);
    // Old's slot and position go to new; answers old, or NULL when nothing was replaced.
    UIBase* ReplaceChild(UIBase* oldChild, UIBase* newChild);
    void ClearChildren();
    UIBase* FindChild(uint32_t id) const;
    uint32_t GetChildCount() const { return uint32_t(m_children.size()); }
    uint32_t GetCapacity() const { return m_capacity; }
    UIBase* GetChild(uint32_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    void SetBackground(uint32_t colour) { m_background = colour; }
    uint32_t GetBackground() const { return m_background; }

    // Answers the child that had the focus before (or NULL).
    UIBase* SetFocusedChild(UIBase* child, int notify);
    UIBase* GetFocusedChild() const;
    void SetFocusIndex(int index);
    int GetFocusIndex() const { return m_focusIndex; }
    int GetModalIndex() const { return m_modalIndex; }
    // The new focus index, or a negative value when there is no such child.
    int FocusPrevious();
    int FocusNext();
    void BeginModal(UIBase* child);
    void EndModal();

    // Repaints (x, y, w, h) of this board (board coordinates).
    void InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Draws the whole root board and copies the back buffer to the window.
    void RedrawAll();

private:
    int IndexOf(const UIBase* child) const;
    int IsValidIndex(int index) const { return index >= 0 && index < int(m_children.size()); }
    // First child that is enabled and visible; -1 when none.
    int FirstShownEnabled() const;
    int IsFocusable(int index) const;
    // Moves the focus from the focused child to index with the two notifications.
    void MoveFocus(int index);
    // Children overlapping the rectangle (board coordinates) repaint it; the modal one last.
    void PaintChildren(const Painter& painter);
    int HandleModalEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick);
    int HandlePenDown(int32_t p1, int32_t p2, uint32_t tick);
    int HandlePen(uint32_t code, int32_t p1, int32_t p2, uint32_t tick);
    int HandleKeyUp(int32_t key, int32_t p2, uint32_t tick);
    int HandleUpHold(int32_t key) const;

    std::vector<UIBase*> m_children;
    uint32_t m_capacity = kCapacityStep;
    int16_t m_focusIndex = -1;
    int16_t m_savedFocusIndex = -1;
    int16_t m_modalIndex = -1;
    uint32_t m_background = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint8_t m_upHold = 0;
};
