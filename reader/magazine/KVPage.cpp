/*
 * Holds one page record of a magazine and draws its background. Load points the page at the
 * record's bytes and clears what the last page left, ReadHeader parses the header and sizes the
 * background picture, and drawing decodes that picture on demand. The picture goes from none to
 * sized to decoded, and falls back to none when it fails to decode. Screen size and view mode fix
 * the page, list, scroll-bar and 3:4 picture boxes, and text strings live in the magazine's work
 * buffer.
 */
#include "KVPage.h"

#include "AppController.h"
#include "DataFolders.h"
#include "DrawHelpers.h"
#include "KVMag.h"
#include "KVMagBuildTable.h"
#include "KVScreenImage.h"
#include "KVStringArea.h"
#include "Painter.h"
#include "SkinLoader.h"
#include "platform/ImageCodec.h"

#include <algorithm>

namespace {
constexpr uint32_t kNoBackgroundLight = MakeColour(208, 208, 208);
constexpr uint32_t kNoBackgroundRim = MakeColour(48, 192, 208);
constexpr uint8_t kMaxTextStep = 2;
}  // namespace

KVPage::KVPage(KVMag* mag) : m_mag(mag) {}

KVPage::~KVPage() = default;

// A zero length stores no record, and ReadHeader then answers 0.
int KVPage::Load(uint8_t* buffer, uint32_t length)
{
    m_hasBackground = 1;
    m_header = KVRecordHeader{};
    m_background.reset();
    m_picture = kNoPicture;
    m_pictureWidth = m_pictureHeight = 0;
    m_record = length ? buffer : nullptr;
    m_recordLength = m_record ? length : 0;
    m_reader.SetBuffer(m_record, m_recordLength);
    m_count = 0;
    m_selected = -1;
    ResetStringArea();
    return 1;
}

int32_t KVPage::TextViewTop(int32_t screenHeight)
{
    // Text sits at least 16 pixels down, or 3 pixels below the page number's bottom when that is
    // lower.
    return std::max<int32_t>(16, KVMag::kPageNumberTop + KVMag::PageNumberHeight(screenHeight) + 3);
}

void KVPage::SetViewMode(uint32_t mode)
{
    // The list and scroll rectangles are set only on entering the text view. On a 240x320 page
    // with top 21, the scroll bar is at x 230, y 21, 10 wide and 320 - 21 - 21 = 278 high.
    if (mode == kTextView && m_viewMode != kTextView) {
        m_listRect = Rect{0, 0, m_pageRect.w, m_pageRect.h};
        // The up arrow keeps clear of a two-figure page number; the bottom stays where it was.
        const int32_t top = std::max<int32_t>(21, TextViewTop(m_pageRect.h));
        m_scrollRect = Rect{m_pageRect.w - 10, top, 10, m_pageRect.h - 21 - top};
    }
    m_viewMode = mode;
}

void KVPage::SetScreenSize(int32_t width, int32_t height)
{
    m_pageRect = Rect{0, 0, width, height};
    m_listRect = m_pageRect;
    // Width to height 3:4, integer divisions as they fall.
    if (4 * width > 3 * height)
        m_pictureBox = Rect{0, 0, height / 4 * 3, height};
    else if (4 * width < 3 * height)
        m_pictureBox = Rect{0, 0, width, 4 * width / 3};
    else
        m_pictureBox = m_pageRect;
}

void KVPage::SetScrollState(int32_t x, int32_t y, int32_t viewX, int32_t viewY)
{
    m_scroll[0] = x;
    m_scroll[1] = y;
    m_scroll[2] = viewX;
    m_scroll[3] = viewY;
}

int KVPage::ReadHeader(uint32_t wantedTag)
{
    // A header that fails to parse, or one with another tag, answers 0. A page without a
    // background, or one whose picture size can't be read, still answers 1 with no picture.
    if (!m_record || !m_header.Parse(m_reader) || m_header.tag != wantedTag)
        return 0;
    if (!m_header.background ||
        !plat::ImageCodec::ReadSize(m_header.background, m_header.backgroundLength, &m_pictureWidth, &m_pictureHeight))
        return 1;
    m_picture = kPictureSized;
    // The text view hides the picture: it is decoded only if the page is shown in the picture
    // view. Otherwise it is decoded now, so that a picture that does not decode is known as
    // none before the view is chosen.
    if (m_viewMode != kTextView)
        DecodeBackground();
    return 1;
}

int KVPage::DecodeBackground()
{
    // Only a sized picture is decoded. Later calls just answer whether it is decoded, so a failed
    // decode is not retried.
    if (m_picture != kPictureSized)
        return m_picture == kPictureDecoded;
    m_background = std::make_unique<KVImage>();
    if (!m_background->LoadMemory(m_header.background, m_header.backgroundLength)) {
        m_background.reset();
        m_picture = kNoPicture;
        m_pictureWidth = m_pictureHeight = 0;
        return 0;
    }
    m_picture = kPictureDecoded;
    return 1;
}

int KVPage::DrawBackground(const Painter& painter)
{
    const KVMagBuildTable& build = KVMagBuildTable::Get();
    if (HasBackgroundPicture() && !HidesBackgroundPicture() && DecodeBackground()) {
        // At original size, the scroll offset picks the screen-sized window of the picture.
        if (m_originalSize) {
            const Rect window{m_scroll[0], m_scroll[1], m_pageRect.w, m_pageRect.h};
            return painter.DrawImage(m_background.get(), m_pageRect, &window);
        }
        // Without the build's picture box, the picture is stretched over the whole page. With it,
        // the picture fills the 3:4 box and the strip beside or below is filled with kStripColour.
        if (!build.pictureBox)
            return painter.DrawImage(m_background.get(), m_pageRect, nullptr);
        const Rect& box = m_pictureBox;
        if (box.w < m_pageRect.w)
            painter.FillRect(Rect{box.w, 0, m_pageRect.w - box.w, m_pageRect.h}, kStripColour);
        else if (box.h < m_pageRect.h)
            painter.FillRect(Rect{0, box.h, m_pageRect.w, m_pageRect.h - box.h}, kStripColour);
        return painter.DrawImage(m_background.get(), box, nullptr);
    }
    // With no drawable picture, the skin's default background is cut to the build's rows and
    // stretched; without that image, a rounded box is drawn instead.
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    if (const ImageCell* cell = skin ? skin->GetImage(kDefaultBackground) : nullptr) {
        // Only the strip's top rows the build's screen has room for are stretched.
        ImageCell part = *cell;
        if (part.height > build.backdropRows)
            part.height = build.backdropRows;
        return painter.DrawSpriteStretched(&part, m_pageRect, nullptr);
    }
    DrawRoundedBox(painter, m_pageRect.x, m_pageRect.y, m_pageRect.w, m_pageRect.h, kNoBackgroundLight,
                   kNoBackgroundRim, 0);
    return 1;
}

void KVPage::ResetStringArea()
{
    // The string area always follows the magazine's current work buffer, and is empty without a
    // magazine or buffer.
    uint8_t* buffer = m_mag ? m_mag->GetWorkBuffer() : nullptr;
    m_strings.SetBuffer(buffer, buffer ? m_mag->GetWorkBufferSize() : 0);
}

int KVPage::EnsureStringArea(uint32_t bytes)
{
    // The work buffer grows, rounded up, only when it is too small. The string area is then
    // re-read from it in either case, and the answer is whether a buffer exists.
    if (bytes > m_strings.GetSize() && m_mag)
        m_mag->EnsureBuffer(KVMag::kWorkBuffer, RoundUpToPage(bytes));
    ResetStringArea();
    return m_strings.GetBase() != nullptr;
}

Rect KVPage::DesignRect() const
{
    uint16_t w = 0, h = 0;
    // Without a magazine, the design rectangle is empty.
    if (m_mag)
        m_mag->GetDesignSize(&w, &h);
    return Rect{0, 0, w, h};
}

void KVPage::DrawSkinImage(const Painter& painter, uint32_t index, int32_t x, int32_t y)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    if (const ImageCell* cell = skin ? skin->GetImage(index) : nullptr)
        painter.DrawSprite(cell, x, y, nullptr);
}

uint8_t KVPage::TextSizeStep()
{
    // The step is 0 without private settings and is capped at 2.
    const PrivateSettings* settings = DataFolders::Instance().GetPrivateSettings();
    const uint8_t step = settings ? settings->textSize : 0;
    return step > kMaxTextStep ? kMaxTextStep : step;
}
