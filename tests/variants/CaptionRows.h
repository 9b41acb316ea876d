// Where the captions of the buttons on a screen really stand: each captioned button is drawn
// alone at its place on the screen, with and without its caption, and the rows that differ
// are the caption's. A later paint (the content frame's line) can hide a row of a caption
// without anything else noticing; these rows show it.
#pragma once

#include "KVScreenImage.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "platform/Surface.h"

#include <algorithm>
#include <string>
#include <vector>

struct CaptionRows {
    std::u16string caption;
    int32_t top = -1, bottom = -1;  // screen rows, inclusive; -1 when nothing was drawn
    int32_t left = -1, right = -1;  // screen columns, inclusive
    Rect button;                    // the button on the screen
    int32_t faceColumns = 0;        // columns of its middle row its face (without caption) paints
};

inline void CollectCaptionRows(UIBase* control, int32_t originX, int32_t originY, std::vector<CaptionRows>* out)
{
    if (auto* board = dynamic_cast<UIBoard*>(control)) {
        const Rect r = board->GetRect();
        for (uint32_t i = 0; i < board->GetChildCount(); ++i)
            CollectCaptionRows(board->GetChild(i), originX + r.x, originY + r.y, out);
        return;
    }
    auto* button = dynamic_cast<UIButton*>(control);
    if (!button || !button->GetCaption() || !button->GetCaption()[0])
        return;
    CaptionRows rows;
    rows.caption = button->GetCaption();
    const Rect r = button->GetRect();
    rows.button = Rect{originX + r.x, originY + r.y, r.w, r.h};
    KVScreenImage with(176, 220), without(176, 220);
    button->Draw(Painter(with, LayoutPoint{rows.button.x, rows.button.y}, Rect{0, 0, r.w, r.h}));
    button->SetCaption(nullptr);
    button->Draw(Painter(without, LayoutPoint{rows.button.x, rows.button.y}, Rect{0, 0, r.w, r.h}));
    button->SetCaption(rows.caption.c_str());
    for (int32_t y = 0; y < 220; ++y)
        for (int32_t x = 0; x < 176; ++x)
            if (with.GetSurface()->ColorAt(x, y) != without.GetSurface()->ColorAt(x, y)) {
                rows.top = rows.top < 0 ? y : rows.top;
                rows.bottom = y;
                rows.left = rows.left < 0 ? x : std::min(rows.left, x);
                rows.right = std::max(rows.right, x);
            }
    const int32_t middle = rows.button.y + rows.button.h / 2;
    for (int32_t x = rows.button.x; x < rows.button.x + rows.button.w && middle < 220; ++x)
        rows.faceColumns += without.GetSurface()->ColorAt(x, middle) != plat::Color{0, 0, 0};
    out->push_back(rows);
}

// The captions of every button on the root board's screen.
inline std::vector<CaptionRows> ScreenCaptionRows()
{
    std::vector<CaptionRows> out;
    CollectCaptionRows(UIBoard::GetRoot(), 0, 0, &out);
    return out;
}
