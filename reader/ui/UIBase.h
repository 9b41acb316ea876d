// Root of every control and board: rectangle, flags, identity, parent, listener and
// drawing surface, the ten slots through which boards paint controls and hand them
// events, and the one path by which a control reports to the screen that owns it.
#pragma once

#include "Painter.h"
#include "Rect.h"

#include <cstdint>

class KVScreenImage;
class UIBoard;
class UIUserMsgHandle;

class UIBase {
public:
    explicit UIBase(uint32_t id = 0);
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;
    virtual ~UIBase();

    // Asks the parent to repaint this control's rectangle.
    virtual void Invalidate();
    // The part of its own coordinates the control paints: its rectangle, unless it draws
    // past it. Its board's painter is cut to this.
    virtual Rect PaintArea() const;
    // Both paint through a painter moved to the control's corner; boards hand their
    // children painters moved into the children's rectangles. PaintRect repaints the
    // painter's clip of the control; Draw draws the whole control and leaves the clip aside.
    virtual void PaintRect(const Painter& painter) = 0;
    virtual void Draw(const Painter& painter) = 0;
    // Nonzero when consumed; pen positions are relative to the control's top-left corner.
    virtual int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) = 0;
    virtual void OnFocusChanged(int focused);
    virtual void OnEnabledChanged(int enabled);
    virtual void OnStateChanged(int flag);
    virtual void SetOrigin(int32_t x, int32_t y);
    virtual void SetScreen(KVScreenImage* surface);

    void SetListener(UIUserMsgHandle* listener) { m_listener = listener; }
    UIUserMsgHandle* GetListener() const { return m_listener; }
    void SetParent(UIBoard* parent) { m_parent = parent; }
    UIBoard* GetParent() const { return m_parent; }
    void SetPosition(int32_t x, int32_t y);
    void SetSize(int32_t w, int32_t h);
    Rect GetRect() const { return m_rect; }
    uint32_t GetId() const { return m_id; }
    int IsVisible() const { return m_visible; }
    int IsEnabled() const { return m_enabled; }
    int IsFocused() const { return m_focused; }
    int IsTabStop() const { return m_tabStop; }
    int IsRemembered() const { return m_remembered; }
    void SetTabStop(int tabStop) { m_tabStop = tabStop; }
    int HasPenAndSoftKeys() const { return m_penAndSoftKeys; }
    void SetPenAndSoftKeys(int flag) { m_penAndSoftKeys = flag; }
    KVScreenImage* GetScreen() const { return m_surface; }
    int32_t GetOriginX() const { return m_originX; }
    int32_t GetOriginY() const { return m_originY; }

    // The focused flag alone, without the focus hooks and notifications.
    void SetFocusedFlag(int focused) { m_focused = focused; }
    // Each answers the old flag.
    int SetVisible(int visible, int repaint);
    int SetEnabled(int enabled);
    int SetState(int flag);
    int SetFocus(int focused);

    void SetPrevFocusKey(int16_t key) { m_prevFocusKey = key; }
    void SetNextFocusKey(int16_t key) { m_nextFocusKey = key; }
    int16_t GetPrevFocusKey() const { return m_prevFocusKey; }
    int16_t GetNextFocusKey() const { return m_nextFocusKey; }

    // The painter of the whole control over a surface whose corner is its parent's: cut
    // only at the surface's edge, so what the control paints past its rectangle shows too.
    Painter WholePainter(KVScreenImage& surface) const;

    // Repaints (rx, ry, rw, rh) of this control through its parent.
    void InvalidateArea(int32_t rx, int32_t ry, int32_t rw, int32_t rh);
    // Listener first, then the boards up the chain, else posted to the main window
    // with the id and the first value. Answers what the listener that took it said.
    int Notify(uint32_t code, uint32_t id, uint32_t a, uint32_t b);

protected:
    // Non-virtual setter for controls built disabled (they are never focused or hit).
    void InitEnabled(int enabled) { m_enabled = enabled; }
    // The repaint of a control with no clipped drawing: the part asked for is ignored and
    // the whole control drawn, through the same painter.
    void PaintRectByDraw(const Painter& painter) { Draw(painter); }

private:
    int m_visible = 1;
    int m_enabled = 1;
    int m_focused = 0;
    int m_remembered = 0;
    int m_tabStop = 1;
    UIUserMsgHandle* m_listener = nullptr;
    Rect m_rect;
    uint32_t m_id;
    UIBoard* m_parent = nullptr;
    int16_t m_prevFocusKey = 0;
    int16_t m_nextFocusKey = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    KVScreenImage* m_surface = nullptr;
    int m_penAndSoftKeys = 0;
};
