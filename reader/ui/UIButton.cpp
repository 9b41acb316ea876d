/*
 * Shows a button as one of several state images, with optional masks, plus a caption, and turns a
 * pen-up inside it or an Enter key-up into a click notification. Missing state images fall back to
 * the normal one. In the focused state, unless noShift is set, the face and caption are drawn
 * kFocusShift pixels to the left, so Invalidate and PaintArea cover that overhang. Invalidate does
 * nothing while m_repaintSuppressed is set.
 */
#include "UIButton.h"

#include "ControlPaint.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"
#include "UIBoard.h"
#include "UINotifyCodes.h"

#include <algorithm>

namespace {

// These are the positions in m_colours that SetCaptionColours fills and DrawCaption reads.
enum ColourIndex { kColourFocused = 0, kColourNormal = 1, kColourThird = 2, kColourDisabled = 3 };

// The part (dx, dy, w, h) of a cell.
ImageCell Piece(const ImageCell& cell, int32_t dx, int32_t dy, int32_t w, int32_t h)
{
    // A cell at (100, 0) with the piece (5, 2, 10, 8) gives (105, 2, 10, 8) of the same image.
    return ImageCell{cell.image, cell.x + dx, cell.y + dy, w, h};
}

// A negative x or y is cut to 0, keeping the far edges.
void CutNegativeOrigin(Rect* r)
{
    // For example, (-3, 4, 20, 10) becomes (0, 4, 17, 10).
    if (r->x < 0) {
        r->w += r->x;
        r->x = 0;
    }
    if (r->y < 0) {
        r->h += r->y;
        r->y = 0;
    }
}

}  // namespace

UIButton::UIButton(uint32_t id, int32_t w, int32_t h, uint16_t noShift, const ImageCell* normal,
                   const ImageCell* focused, const ImageCell* third, const ImageCell* disabled)
    : UIBase(id), m_width(uint32_t(w)), m_height(uint32_t(h)), m_noShift(noShift)
{
    SetStateImages(normal, focused, third, disabled);
}

void UIButton::FillStates(const ImageCell* out[4], const ImageCell* normal, const ImageCell* focused,
                          const ImageCell* third, const ImageCell* disabled)
{
    out[kNormal] = normal;
    // A null image for a state falls back to the normal image, which may itself be null.
    out[kFocused] = focused ? focused : normal;
    out[kThird] = third ? third : normal;
    out[kDisabled] = disabled ? disabled : normal;
}

void UIButton::SetStateImages(const ImageCell* normal, const ImageCell* focused, const ImageCell* third,
                              const ImageCell* disabled)
{
    FillStates(m_images, normal, focused, third, disabled);
    // A caption-only button keeps the size its owner gives it.
    if (normal)
        SetSize(int32_t(m_width), int32_t(m_height));
}

void UIButton::SetStateMasks(const ImageCell* normal, const ImageCell* focused, const ImageCell* third,
                             const ImageCell* disabled)
{
    FillStates(m_masks, normal, focused, third, disabled);
    // Once masks are set, every state draws through the masked path; a state without a mask passes
    // a null mask.
    m_masked = 1;
}

void UIButton::CentreCaption(int32_t width)
{
    int32_t pixels = 0;
    for (const char16_t* c = GetCaption(); c && *c; ++c)
        pixels += *c >= 0x2E80 ? m_captionStyle.size : m_captionStyle.size / 2;
    SetCaptionOffsetX(int16_t(std::max<int32_t>((width - pixels) / 2, 0)));
}

void UIButton::SetCaption(const char16_t* text)
{
    // The text is copied. A null text clears the caption, and then nothing is drawn for it.
    if (text)
        m_caption = std::u16string(text);
    else
        m_caption.reset();
}

void UIButton::SetCaptionStyle(const TextStyle* style)
{
    if (style)
        m_captionStyle = *style;
}

void UIButton::SetCaptionEmbossStyle(const TextStyle* style)
{
    if (style)
        m_embossStyle = *style;
}

void UIButton::SetCaptionColours(const uint32_t* focused, const uint32_t* normal, const uint32_t* third,
                                 const uint32_t* disabled)
{
    // The focused colour fills all four slots first, so any state given no colour of its own uses
    // it.
    if (focused)
        for (uint32_t& colour : m_colours)
            colour = *focused;
    if (normal)
        m_colours[kColourNormal] = *normal;
    if (third)
        m_colours[kColourThird] = *third;
    if (disabled)
        m_colours[kColourDisabled] = *disabled;
}

void UIButton::Invalidate()
{
    if (m_repaintSuppressed)
        return;
    // Wide enough for the focused image drawn left of the button.
    const Rect r = GetRect();
    // The width r.w + 7 from -kFocusShift assumes the shifted face fits within it.
    InvalidateArea(-kFocusShift, 0, r.w + 7, r.h);
}

int UIButton::CurrentState() const
{
    if (!IsEnabled())
        return kDisabled;
    return IsFocused() ? kFocused : kNormal;
}

int32_t UIButton::ImageShift(int state) const
{
    // The face shifts only in the focused state and only when noShift is zero.
    return state == kFocused && !m_noShift ? -kFocusShift : 0;
}

void UIButton::DrawImagePart(const Painter& painter, const Rect* clip) const
{
    const int state = CurrentState();
    const ImageCell* image = m_images[state];
    // Without an image or bitmap for the state, no face is drawn; the caption is still drawn.
    if (!image || !image->image)
        return;
    // The state image's place in button coordinates; with a clip only its part inside.
    const Rect part = FaceArea();
    Rect inside = part;
    if (clip) {
        Rect cut = *clip;
        // With noShift the face starts at 0, so the clip's negative part is removed before
        // intersecting.
        if (m_noShift)
            CutNegativeOrigin(&cut);
        IntersectRect(&inside, part, cut);
        // A clip that misses the face draws nothing of it.
        if (inside.w <= 0 || inside.h <= 0)
            return;
    }
    // The piece's offset inside the cell is how far the cut moved from the face's corner; the mask
    // uses the same offset.
    const ImageCell piece = Piece(*image, inside.x - part.x, inside.y - part.y, inside.w, inside.h);
    const ImageCell* mask = m_masks[state];
    const ImageCell maskPiece = mask ? Piece(*mask, inside.x - part.x, inside.y - part.y, inside.w, inside.h)
                                     : ImageCell{};
    if (m_masked)
        painter.DrawSpriteMaskedAt(&piece, mask ? &maskPiece : nullptr, inside.x, inside.y);
    else
        painter.DrawSprite(&piece, inside.x, inside.y, nullptr);
}

Rect UIButton::FaceArea() const
{
    const int state = CurrentState();
    const ImageCell* image = m_images[state];
    if (!image || !image->image)
        return Rect{};
    // The face is given in button coordinates: x is the focus shift, and the size is the cell's
    // size.
    return Rect{ImageShift(state), 0, CellWidth(image), CellHeight(image)};
}

Rect UIButton::PaintArea() const
{
    Rect area = UIBase::PaintArea();
    if (const Rect face = FaceArea(); face.w > 0)
        area = UniteRects(area, face);
    if (m_caption) {
        const LayoutPoint at = CaptionPoint(m_captionStyle);
        const int32_t size = std::max(int32_t(m_captionStyle.size), int32_t(m_embossStyle.size));
        // The caption box reaches one pixel up and left for the emboss; its height is the larger
        // text size plus 1.
        area = UniteRects(area, Rect{at.x - 1, at.y - 1, m_captionMaxWidth + 1, size + 1});
    }
    return area;
}

LayoutPoint UIButton::CaptionPoint(const TextStyle& style) const
{
    // The caption stands on the face: where the focused face moves left, it moves with it.
    const int state = CurrentState();
    const int32_t shift = m_images[state] && m_images[state]->image ? ImageShift(state) : 0;
    // The caption is centred vertically: a height of 30 with size 16 gives y = 7.
    return LayoutPoint{m_captionOffsetX + shift, (GetRect().h - int32_t(style.size)) / 2};
}

void UIButton::DrawCaption(const Painter& painter) const
{
    if (!m_caption)
        return;
    int colour = kColourNormal;
    if (!IsEnabled())
        colour = kColourDisabled;
    else if (IsFocused())
        colour = kColourFocused;
    const TextStyle style = StyleInColour(m_captionStyle, m_colours[colour]);
    const LayoutPoint at = CaptionPoint(style);
    // The caption is cut only at the surface's edge, not at the painter's clip.
    const Rect whole = painter.SurfaceArea();
    painter.DrawTextFit(&style, m_caption->c_str(), at, m_captionMaxWidth, whole);
    // The emboss is drawn one pixel up-left after the main text, and only when its style has a
    // size.
    if (m_embossStyle.size)
        painter.DrawTextFit(&m_embossStyle, m_caption->c_str(), LayoutPoint{at.x - 1, at.y - 1}, m_captionMaxWidth,
                            whole);
}

void UIButton::PaintRect(const Painter& painter)
{
    DrawImagePart(painter, &painter.Clip());
    DrawCaption(painter);
}

void UIButton::Draw(const Painter& painter)
{
    DrawImagePart(painter, nullptr);
    DrawCaption(painter);
}

int UIButton::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventPenUp) {
        const Rect r = GetRect();
        // Pen positions are in button coordinates, and edges count as inside.
        if (!IsEnabled() || !HitTestRect(p1, p2, Rect{0, 0, r.w, r.h}))
            return 0;
        // Only the flag is set: no focus hooks or notifications run, and the board's focus index
        // is not changed.
        SetFocusedFlag(1);
        // p2 travels as the first value, which is the one posted if no listener takes the click.
        Notify(kNotifyButtonClicked, GetId(), uint32_t(p2), tick);
        return 1;
    }
    if (code != kEventKeyUp)
        return 0;
    if (p1 == int32_t(kKeyEnter)) {
        Notify(kNotifyButtonClicked, GetId(), uint32_t(p2), tick);
        return 1;
    }
    // Arrow keys notify but answer 0, so the board can still move the focus on them.
    if (p1 >= int32_t(kKeyUp) && p1 <= int32_t(kKeyRight))
        Notify(kNotifyButtonArrow, GetId(), uint32_t(p1), tick);
    return 0;
}
