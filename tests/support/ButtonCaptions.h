// Whether every button of a box says what it does: each carries a caption, and the caption is
// painted whole on the button's face (not cut at its maximum width, not running off the face).
// The button is painted alone three times: as it is, without its caption, and with room for
// any caption; the pixels the caption changes are its ink.
#pragma once

#include "KVScreenImage.h"
#include "UIBoard.h"
#include "UIButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace captions {

// The input-method button shows a keyboard, not words.
constexpr uint32_t kInputMethodButton = 2014;

inline void CollectButtons(UIBase* control, std::vector<UIButton*>* out)
{
    if (auto* button = dynamic_cast<UIButton*>(control)) {
        if (button->IsVisible() && button->GetId() != kInputMethodButton)
            out->push_back(button);
        return;
    }
    if (auto* board = dynamic_cast<UIBoard*>(control))
        for (uint32_t i = 0; i < board->GetChildCount(); ++i)
            CollectButtons(board->GetChild(i), out);
}

// The button painted alone at (kMargin, kMargin) of a surface on a plain ground.
constexpr int32_t kMargin = 24;
inline std::vector<uint32_t> PaintAlone(UIButton* button)
{
    const Rect r = button->GetRect();
    KVScreenImage surface(uint16_t(r.w + 2 * kMargin + 200), uint16_t(r.h + 2 * kMargin));
    surface.FillRect(Rect{0, 0, surface.GetWidth(), surface.GetHeight()}, 0x00FF00FF);
    button->Draw(Painter(surface, LayoutPoint{kMargin, kMargin}, Rect{0, 0, r.w, r.h}));
    std::vector<uint32_t> pixels;
    const plat::Surface* s = surface.GetSurface();
    for (int32_t y = 0; y < surface.GetHeight(); ++y)
        for (int32_t x = 0; x < surface.GetWidth(); ++x)
            pixels.push_back(s->PixelAt(x, y));
    return pixels;
}

struct Ink {
    int pixels = 0;
    bool offFace = false;
    std::vector<uint32_t> where;  // indexes of the inked pixels
};

inline Ink InkOf(const std::vector<uint32_t>& with, const std::vector<uint32_t>& without, const Rect& face,
                 int32_t width)
{
    Ink ink;
    for (size_t i = 0; i < with.size(); ++i) {
        if (with[i] == without[i])
            continue;
        const int32_t x = int32_t(i) % width - kMargin, y = int32_t(i) / width - kMargin;
        ++ink.pixels;
        ink.offFace = ink.offFace || x < 0 || y < 0 || x >= face.w || y >= face.h;
        ink.where.push_back(uint32_t(i));
    }
    return ink;
}

// Whether the caption's ink keeps 2 pixels clear of the face's left and right borders, the face
// being what the button paints without its caption (moved left where the focused face moves).
inline bool ClearOfTheBorders(const Ink& ink, const std::vector<uint32_t>& bare, int32_t width)
{
    int32_t faceLeft = width, faceRight = -1;
    for (size_t i = 0; i < bare.size(); ++i)
        if (bare[i] != 0x00FF00FF) {
            faceLeft = std::min(faceLeft, int32_t(i) % width);
            faceRight = std::max(faceRight, int32_t(i) % width);
        }
    if (faceRight < 0)
        return true;  // a caption-only button has no face to touch
    for (uint32_t i : ink.where) {
        const int32_t x = int32_t(i) % width;
        if (x < faceLeft + 2 || x > faceRight - 2)
            return false;
    }
    return true;
}

// What is wrong with the captions of the visible buttons inside box, one line a fault.
inline std::vector<std::string> CaptionFaults(UIBase* box)
{
    std::vector<UIButton*> buttons;
    CollectButtons(box, &buttons);
    if (buttons.empty())
        return {"no button"};
    std::vector<std::string> faults;
    for (UIButton* button : buttons) {
        const std::string name = "button " + std::to_string(button->GetId()) + ": ";
        const char16_t* caption = button->GetCaption();
        if (!caption || !*caption) {
            faults.push_back(name + "no caption");
            continue;
        }
        const std::u16string kept = caption;
        const Rect face = button->GetRect();
        const int32_t width = face.w + 2 * kMargin + 200;
        const std::vector<uint32_t> shown = PaintAlone(button);
        button->SetCaption(nullptr);
        const std::vector<uint32_t> bare = PaintAlone(button);
        button->SetCaption(kept.c_str());
        const int16_t maxWidth = button->GetCaptionMaxWidth();
        button->SetCaptionMaxWidth(1000);
        const std::vector<uint32_t> roomy = PaintAlone(button);
        button->SetCaptionMaxWidth(maxWidth);
        const Ink ink = InkOf(shown, bare, face, width);
        if (ink.pixels < 4 * int(kept.size()))
            faults.push_back(name + "the caption is not painted");
        if (ink.offFace)
            faults.push_back(name + "the caption runs off the button");
        if (ink.where != InkOf(roomy, bare, face, width).where)
            faults.push_back(name + "the caption is cut");
        if (!ClearOfTheBorders(ink, bare, width))
            faults.push_back(name + "the caption touches its face's border");
    }
    return faults;
}

// Expects every visible button inside box to carry a caption painted whole on its face.
inline void ExpectCaptionsWhole(UIBase* box, const std::string& what)
{
    for (const std::string& fault : CaptionFaults(box))
        ADD_FAILURE() << what << ", " << fault;
}

// The same for each visible button of board with one of ids, painted as it is unfocused and
// then focused (where its face moves left).
inline void ExpectCaptionsWholeFocusedOrNot(UIBoard* board, std::initializer_list<uint32_t> ids,
                                            const std::string& what)
{
    for (uint32_t id : ids) {
        auto* button = dynamic_cast<UIButton*>(board ? board->FindChild(id) : nullptr);
        if (!button || !button->IsVisible())
            continue;
        for (int focused : {0, 1}) {
            button->SetFocusedFlag(focused);
            ExpectCaptionsWhole(button, what + (focused ? ", focused" : ""));
        }
        button->SetFocusedFlag(0);
    }
}

}  // namespace captions
