// A pair of options side by side of which one is marked: state 0 marks the left one,
// state 1 the right one.
#pragma once

#include "ImageCell.h"
#include "UIBase.h"

#include <cstdint>
#include <string>

class UICheckBoxHL : public UIBase {
public:
    UICheckBoxHL(uint32_t id, int32_t w, int32_t h);

    void PaintRect(const Painter& painter) override;
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

    // Labels are copied.
    void SetContent(const ImageCell* imageA, const ImageCell* imageB, const ImageCell* mask, const char16_t* label1,
                    const char16_t* label2);
    // Only 0 and 1 are taken; only a change is stored and repainted.
    void SetState(uint16_t state);
    uint16_t GetState() const { return m_state; }

private:
    void ChangeState(uint16_t state);

    uint32_t m_width;
    uint32_t m_height;
    const ImageCell* m_imageA = nullptr;
    const ImageCell* m_imageB = nullptr;
    const ImageCell* m_mask = nullptr;
    std::u16string m_label1;
    std::u16string m_label2;
    uint16_t m_state = 0;
};
