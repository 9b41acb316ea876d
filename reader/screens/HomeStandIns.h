// What stands in the home screen for the boards that are not built yet: a labelled content
// board under the tabs (downloads, RSS), and a labelled full screen (the forms, the online
// magazine board) that goes back to the home screen with either soft key by posting its
// back message to the screen manager.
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

class ScreenStandIn : public UIBoard {
public:
    ScreenStandIn(uint32_t id, KVMain* owner, const char16_t* label, uint32_t backMessage, uint32_t backValue);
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
    uint32_t m_backMessage;
    uint32_t m_backValue;
};
