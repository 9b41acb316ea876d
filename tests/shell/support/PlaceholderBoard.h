// A full-screen board that shows only the content frame and a label: what the stand-ins
// of the shell's tests show in place of the screens. The splash stays until the first key or
// tap; then the whole screen is drawn. Every event is taken.
#pragma once

#include "UIBoard.h"

#include <string>

class PlaceholderBoard : public UIBoard {
public:
    PlaceholderBoard(uint32_t id, const char16_t* label);

    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

private:
    std::u16string m_label;
};
