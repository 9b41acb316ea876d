// The shared hint box of the event router.
// Stand-in until the widget toolkit lands: keeps its text and draws nothing.
#pragma once

#include "UIBase.h"

#include <string>

class UIHint : public UIBase {
public:
    UIHint(int32_t w, int32_t h) : UIBase(0) { SetSize(w, h); }

    void PaintRect(KVScreenImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Draw(KVScreenImage*, int32_t, int32_t) override {}
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 0; }

    void SetText(const std::u16string& text) { m_text = text; }
    const std::u16string& GetText() const { return m_text; }

private:
    std::u16string m_text;
};
