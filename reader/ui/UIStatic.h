// A decoration layer of a screen: paints through the screen's ShowInterface. Built
// disabled, so it never takes the focus or a tap.
#pragma once

#include "ShowInterface.h"
#include "UIBase.h"

class UIStatic : public UIBase {
public:
    UIStatic(ShowInterface* inner, uint32_t id, int32_t w, int32_t h);

    void PaintRect(const Painter& painter) override;
    void Draw(const Painter& painter) override;
    // The page it shows stands at fixed places of the screen, past the static.
    Rect PaintArea() const override;
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 0; }

private:
    ShowInterface* m_inner;
};
