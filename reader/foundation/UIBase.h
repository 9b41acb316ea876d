// Root of every control and board: rectangle, visibility, identity, parent, listener and
// drawing surface, with the paint and event slots boards call.
// Stand-in: only what the shell needs until the widget toolkit lands.
#pragma once

#include "Rect.h"

#include <cstdint>

class KVScreenImage;
class UIBoard;
class UIUserMsgHandle;

class UIBase {
public:
    explicit UIBase(uint32_t id = 0) : m_id(id) {}
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;
    virtual ~UIBase() = default;

    // Paints the control at origin + its position.
    virtual void Draw(KVScreenImage* surface, int32_t originX, int32_t originY) = 0;
    // Nonzero when the event was consumed; pen positions are relative to the control.
    virtual int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) = 0;
    virtual void SetScreen(KVScreenImage* surface) { m_surface = surface; }

    void SetListener(UIUserMsgHandle* listener) { m_listener = listener; }
    UIUserMsgHandle* GetListener() const { return m_listener; }
    void SetParent(UIBoard* parent) { m_parent = parent; }
    UIBoard* GetParent() const { return m_parent; }
    void SetPosition(int32_t x, int32_t y)
    {
        m_rect.x = x;
        m_rect.y = y;
    }
    void SetSize(int32_t w, int32_t h)
    {
        m_rect.w = w;
        m_rect.h = h;
    }
    Rect GetRect() const { return m_rect; }
    uint32_t GetId() const { return m_id; }
    int IsVisible() const { return m_visible; }
    int SetVisible(int visible)
    {
        const int old = m_visible;
        m_visible = visible;
        return old;
    }
    KVScreenImage* GetScreen() const { return m_surface; }

private:
    uint32_t m_id;
    int m_visible = 1;
    UIUserMsgHandle* m_listener = nullptr;
    UIBoard* m_parent = nullptr;
    Rect m_rect;
    KVScreenImage* m_surface = nullptr;
};
