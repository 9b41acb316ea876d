/*
 * Draws a looping busy picture: in mode 0, four frames with a caption beside them; in mode 1, six
 * masked frames. Start sets the running flag and calls Animate, which posts the UI timer message
 * and asks for a repaint. Each Draw while running shows the current frame and advances it,
 * wrapping on the next draw.
 */
#include "UIFlash.h"

#include "AppController.h"
#include "MainWindow.h"
#include "ControlPaint.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "ReadableInk.h"

namespace {

constexpr int32_t kCharWidth = 14;
constexpr int32_t kPictureWidth = 15;
constexpr int32_t kHeight = 22;
constexpr int32_t kPictureTop = 5;
constexpr int32_t kCaptionLeft = 20;
constexpr uint32_t kFrameImages[4] = {218, 219, 220, 221};
constexpr uint32_t kFrameMask = 222;
constexpr uint32_t kMaskedFrameImages[6] = {253, 254, 256, 257, 258, 259};
constexpr uint32_t kMaskImages[3] = {260, 261, 262};

}  // namespace

UIFlash::UIFlash(uint32_t mode, uint32_t interval) : UIBase(kId), m_mode(mode), m_interval(interval)
{
    for (int i = 0; i < 4; ++i)
        m_frames[i] = GetSkinImage(kFrameImages[i]);
    m_framesMask = GetSkinImage(kFrameMask);
    for (int i = 0; i < 6; ++i)
        m_maskedFrames[i] = GetSkinImage(kMaskedFrameImages[i]);
    for (int i = 0; i < 3; ++i)
        m_masks[i] = GetSkinImage(kMaskImages[i]);
    const char16_t* caption = AppController::Instance().GetUiText(int(kCaptionText));
    // A missing text leaves an empty caption, so the width is that of the picture alone.
    m_caption = caption ? caption : u"";
    FitToCaption();
}

void UIFlash::FitToCaption()
{
    // A 5-character caption gives 5 * 14 + 15 = 85 pixels; with a maximum of 60, the width becomes
    // 60. The caption counts in both modes.
    const int32_t width = int32_t(m_caption.size()) * kCharWidth + kPictureWidth;
    SetSize(m_maxWidth > 0 && width > m_maxWidth ? m_maxWidth : width, kHeight);
}

void UIFlash::SetMaxWidth(int32_t width)
{
    m_maxWidth = width;
    FitToCaption();
}

void UIFlash::SetText(const char16_t* text)
{
    if (!text)
        return;
    m_caption = text;
    FitToCaption();
}

void UIFlash::Start()
{
    m_running = 1;
    Animate();
}

void UIFlash::Stop()
{
    m_running = 0;
    // Restarting begins at the first frame. The repaint requested here draws nothing of the
    // indicator, because Draw returns at once while stopped.
    m_frame = 0;
    Invalidate();
}

void UIFlash::Animate()
{
    if (!m_running)
        return;
    PostUiMessage(kMsgUiTimer, kBusyTimerId, m_interval);
    Invalidate();
}

void UIFlash::DrawCaptionFrame(const Painter& painter, int32_t y)
{
    // After the fourth frame, Draw leaves m_frame at 4, which wraps back to 0 here.
    if (m_frame > 3)
        m_frame = 0;
    painter.DrawSpriteMaskedAt(m_frames[m_frame], m_framesMask, 0, y);
    if (m_caption.empty())
        return;
    // The caption stands on whatever the owner painted (the dark menu bar, a light page): its
    // ink is taken to read on the ground seen in the gap between picture and caption.
    const Rect gap{kPictureWidth, y, kCaptionLeft - kPictureWidth, m_captionStyle.size};
    const TextStyle style = StyleThatReads(m_captionStyle, &painter.Surface(), painter.OnSurface(gap));
    if (m_maxWidth <= 0) {
        painter.DrawString(kCaptionLeft, y, m_caption.c_str(), &style);
        return;
    }
    // With a maximum width of 100, the caption gets 80 pixels starting at x 20 and is clipped to
    // them.
    const int32_t room = m_maxWidth - kCaptionLeft;
    const Rect clip{kCaptionLeft, y, room, kHeight};
    painter.DrawTextFit(&style, m_caption.c_str(), LayoutPoint{kCaptionLeft, y}, room, clip);
}

void UIFlash::DrawMaskedFrame(const Painter& painter, int32_t y)
{
    if (m_frame > 5)
        m_frame = 0;
    // Frames 0 to 3 share the first mask; frames 4 and 5 each have their own.
    const ImageCell* mask = m_frame == 4 ? m_masks[1] : m_frame == 5 ? m_masks[2] : m_masks[0];
    painter.DrawSpriteMaskedAt(m_maskedFrames[m_frame], mask, 0, y);
}

void UIFlash::Draw(const Painter& painter)
{
    if (!m_running)
        return;
    if (m_mode == kFramesWithCaption)
        DrawCaptionFrame(painter, kPictureTop);
    else
        DrawMaskedFrame(painter, kPictureTop);
    // One frame further per paint; a paint comes once per timer step.
    ++m_frame;
}
