// The shared busy indicator of the event router.
// Stand-in until the widget toolkit lands: keeps its settings, draws nothing.
#pragma once

#include "UIBase.h"

class UIFlash : public UIBase {
public:
    UIFlash(uint32_t id, uint32_t interval) : UIBase(id), m_interval(interval) {}

    void PaintRect(KVScreenImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Draw(KVScreenImage*, int32_t, int32_t) override {}
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 0; }
    void Animate() {}
    uint32_t GetInterval() const { return m_interval; }

private:
    uint32_t m_interval;
};
