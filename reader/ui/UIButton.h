// Push button with an image per state (normal, focused, third, disabled), optional masks
// and an optional caption with per-state colours.
#pragma once

#include "ImageCell.h"
#include "TextStyle.h"
#include "UIBase.h"

#include <cstdint>
#include <optional>
#include <string>

class UIButton : public UIBase {
public:
    // Focused images are drawn this far left of the button unless it has no-shift.
    static constexpr int32_t kFocusShift = 4;

    UIButton(uint32_t id, int32_t w, int32_t h, uint16_t noShift, const ImageCell* normal,
             const ImageCell* focused = nullptr, const ImageCell* third = nullptr,
             const ImageCell* disabled = nullptr);

    void Invalidate() override;
    // The state image where it stands (a focused face moved left) and the caption's line.
    Rect PaintArea() const override;
    void PaintRect(const Painter& painter) override;
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    // Where the current state's image stands, in button coordinates; empty without one.
    Rect FaceArea() const;

    // Missing images default to the normal one; a normal image brings the built size back.
    void SetStateImages(const ImageCell* normal, const ImageCell* focused, const ImageCell* third,
                        const ImageCell* disabled);
    // Missing masks default to the first; switches masked drawing on.
    void SetStateMasks(const ImageCell* normal, const ImageCell* focused, const ImageCell* third,
                       const ImageCell* disabled);
    // Copied; NULL removes the caption.
    void SetCaption(const char16_t* text);
    const char16_t* GetCaption() const { return m_caption ? m_caption->c_str() : nullptr; }
    void SetCaptionMaxWidth(int16_t pixels) { m_captionMaxWidth = pixels; }
    int16_t GetCaptionMaxWidth() const { return m_captionMaxWidth; }
    void SetCaptionOffsetX(int16_t pixels) { m_captionOffsetX = pixels; }
    // Places the caption in the middle of width (a wide character counted its style's full
    // size wide, any other half), so that it never starts on the face's left border.
    void CentreCaption(int32_t width);
    void SetCaptionStyle(const TextStyle* style);
    void SetCaptionEmbossStyle(const TextStyle* style);
    // The focused colour goes into all four first; each later non-NULL one replaces its own.
    void SetCaptionColours(const uint32_t* focused, const uint32_t* normal, const uint32_t* third,
                           const uint32_t* disabled);
    void SetRepaintSuppressed(uint32_t flag) { m_repaintSuppressed = flag; }

private:
    enum StateIndex { kNormal = 0, kFocused = 1, kThird = 2, kDisabled = 3 };
    static void FillStates(const ImageCell* out[4], const ImageCell* normal, const ImageCell* focused,
                           const ImageCell* third, const ImageCell* disabled);
    int CurrentState() const;
    // Left edge of the state image relative to the button.
    int32_t ImageShift(int state) const;
    void DrawImagePart(const Painter& painter, const Rect* clip) const;
    void DrawCaption(const Painter& painter) const;
    // Where the caption's first character stands (the emboss is a pixel up and left of it).
    LayoutPoint CaptionPoint(const TextStyle& style) const;

    const ImageCell* m_images[4] = {};
    const ImageCell* m_masks[4] = {};
    uint32_t m_masked = 0;
    uint32_t m_width;
    uint32_t m_height;
    uint16_t m_noShift;
    std::optional<std::u16string> m_caption;
    TextStyle m_captionStyle{13, 0, 0, 82, 169, 0};
    TextStyle m_embossStyle{};
    int16_t m_captionMaxWidth = 100;
    int16_t m_captionOffsetX = 0;
    uint32_t m_repaintSuppressed = 0;
    uint32_t m_colours[4] = {};  // focused, normal, third, disabled
};
