// What stands in the home screen for the boards that are not built yet: a labelled content
// board under the tabs (RSS).
#pragma once

#include "UIBoard.h"

#include <string>

class ContentStandIn : public UIBoard {
public:
    ContentStandIn(uint32_t id, const char16_t* label);
    void Draw(KVScreenImage* surface, int32_t originX, int32_t originY) override;
    void PaintRect(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t, int32_t, int32_t,
                   int32_t) override
    {
        Draw(surface, originX, originY);
    }
    const std::u16string& GetLabel() const { return m_label; }

private:
    std::u16string m_label;
};
