// The animated busy indicator, driven by the single one-shot UI timer: each step asks
// the window to re-arm the timer, and the owning screen calls Animate at its expiry.
#pragma once

#include "ImageCell.h"
#include "TextStyle.h"
#include "UIBase.h"

#include <cstdint>
#include <string>

class UIFlash : public UIBase {
public:
    static constexpr uint32_t kId = 5527;
    static constexpr uint32_t kCaptionText = 118;
    // Mode 0: four frames and a caption; mode 1: six masked frames, no caption.
    enum Mode : uint32_t { kFramesWithCaption = 0, kMaskedFrames = 1 };

    UIFlash(uint32_t mode, uint32_t interval);

    // No clipped drawing: a repaint draws the whole control.
    void PaintRect(const Painter& painter) override { PaintRectByDraw(painter); }
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 0; }

    // A non-NULL text replaces the caption and resizes the indicator to it.
    void SetText(const char16_t* text);
    // The indicator never grows wider than this; a longer caption is cut (0: no limit).
    void SetMaxWidth(int32_t width);
    const std::u16string& GetText() const { return m_caption; }
    void Start();
    void Stop();
    int IsRunning() const { return m_running; }
    // While running: re-arm the UI timer and repaint.
    void Animate();
    uint32_t GetInterval() const { return m_interval; }
    uint32_t GetFrame() const { return m_frame; }

private:
    void FitToCaption();
    // The frame with its top at y in the control.
    void DrawCaptionFrame(const Painter& painter, int32_t y);
    void DrawMaskedFrame(const Painter& painter, int32_t y);

    const ImageCell* m_frames[4] = {};
    const ImageCell* m_framesMask = nullptr;
    const ImageCell* m_maskedFrames[6] = {};
    const ImageCell* m_masks[3] = {};
    uint32_t m_frame = 0;
    uint32_t m_mode;
    uint32_t m_interval;
    uint32_t m_running = 0;
    std::u16string m_caption;
    TextStyle m_captionStyle{12, 0, 17, 17, 17, 0};
    int32_t m_maxWidth = 0;
};
