// What stands in the home screen for the boards that are not built yet: a labelled content
// board under the tabs (downloads, RSS), and a full-screen form board that goes back to the
// home screen with the right soft key.
#pragma once

#include "UIBoard.h"

#include <string>

class KVMain;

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

class FormStandIn : public UIBoard {
public:
    FormStandIn(KVMain* owner, const char16_t* label);
    void Draw(KVScreenImage* surface, int32_t originX, int32_t originY) override;
    void PaintRect(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t, int32_t, int32_t,
                   int32_t) override
    {
        Draw(surface, originX, originY);
    }
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

private:
    KVMain* m_owner;
    std::u16string m_label;
};
