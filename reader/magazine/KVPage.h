// A page object: one page record held in the magazine's record buffer, turned into something
// that can be drawn, scrolled and tapped. The magazine owns one object of each kind and reuses
// them; loading a record discards what the object held before.
#pragma once

#include "KVImage.h"
#include "KVMemReader.h"
#include "KVMemWrite.h"
#include "KVRecordHeader.h"
#include "Rect.h"

#include <cstdint>
#include <memory>

class KVMag;
class Painter;

class KVPage {
public:
    enum ViewMode : uint32_t { kPictureView = 0, kTextView = 1 };
    static constexpr uint32_t kDefaultBackground = 217;  // skin image
    static constexpr uint32_t kUpArrow = 251;
    static constexpr uint32_t kDownArrow = 252;
    static constexpr uint32_t kInitialStringArea = 4096;
    // The text view starts below the viewer's top strip: the clock badge on the left and the
    // page number on the right, whose figures are taller than the badge.
    static int32_t TextViewTop(int32_t screenHeight);

    explicit KVPage(KVMag* mag);
    KVPage(const KVPage&) = delete;
    KVPage& operator=(const KVPage&) = delete;
    virtual ~KVPage();

    virtual int Parse() = 0;
    // Draws the page through the painter, in the page's coordinates.
    virtual int Show(const Painter& painter, int32_t pageIndex) = 0;
    virtual int MoveUp(int32_t argument, int32_t pageIndex) = 0;
    virtual int MoveDown(int32_t argument, int32_t pageIndex) = 0;
    virtual int Activate(int32_t pageIndex) = 0;
    virtual int HandleTap(int32_t x, int32_t y) = 0;
    virtual int HitTest(int32_t x, int32_t y) = 0;
    virtual int ToggleOriginalSize(int32_t argument) = 0;
    // Points the page at a record; a length of 0 releases it.
    virtual int Load(uint8_t* buffer, uint32_t length);
    virtual void SetViewMode(uint32_t mode);

    void SetScreenSize(int32_t width, int32_t height);
    // Offsets of the original-size picture and the view point over it.
    void SetScrollState(int32_t x, int32_t y, int32_t viewX, int32_t viewY);
    int DrawBackground(const Painter& painter);

    // Skin image index drawn at (x, y), when the skin has it.
    static void DrawSkinImage(const Painter& painter, uint32_t index, int32_t x, int32_t y);
    // The user's text-size step, 0 to 2.
    static uint8_t TextSizeStep();

    uint32_t GetViewMode() const { return m_viewMode; }
    uint32_t GetPageId() const { return m_header.pageId; }
    uint8_t GetRecordType() const { return m_header.type; }
    uint16_t GetCount() const { return m_count; }
    int32_t GetSelected() const { return m_selected; }
    int GetOriginalSize() const { return m_originalSize; }
    // A background picture whose header reads; its pixels are decoded when it is shown.
    int HasBackgroundPicture() const { return m_picture != kNoPicture; }
    // 0 x 0 without a background picture.
    void GetPictureSize(int32_t* width, int32_t* height) const
    {
        *width = HasBackgroundPicture() ? m_pictureWidth : 0;
        *height = HasBackgroundPicture() ? m_pictureHeight : 0;
    }
    const Rect& GetPageRect() const { return m_pageRect; }
    const Rect& GetListRect() const { return m_listRect; }
    const Rect& GetScrollRect() const { return m_scrollRect; }
    // The largest 3:4 box at the page's top left; where the build draws the background
    // picture into it, the rest of the page is a near-white strip.
    const Rect& GetPictureBox() const { return m_pictureBox; }
    static constexpr uint32_t kStripColour = 0xFEFEFE;

protected:
    // Record header and background: 0 when the record's tag is not wantedTag or its header
    // does not fit. The reader is left after the background block.
    int ReadHeader(uint32_t wantedTag);
    // A content page in text view keeps its background picture for the picture view.
    virtual int HidesBackgroundPicture() const { return 0; }
    // Decodes the background picture on first use; 0 when there is none or it does not
    // decode (it is then dropped, and the default background is drawn instead).
    int DecodeBackground();
    // Resets the string area to the magazine's work buffer with its full size.
    void ResetStringArea();
    // Makes room for a need of bytes in the string area (the work buffer is enlarged, and
    // whatever it held is lost); 0 when there is no string area afterwards.
    int EnsureStringArea(uint32_t bytes);
    // The design size as a rectangle at the origin.
    Rect DesignRect() const;

    uint32_t m_pageFlag = 0;
    enum PictureState : uint8_t { kNoPicture = 0, kPictureSized = 1, kPictureDecoded = 2 };
    std::unique_ptr<KVImage> m_background;
    PictureState m_picture = kNoPicture;
    int32_t m_pictureWidth = 0;
    int32_t m_pictureHeight = 0;
    KVMemReader m_reader;
    uint8_t* m_record = nullptr;
    uint32_t m_recordLength = 0;
    KVMemWrite m_strings;
    KVMag* m_mag;
    uint32_t m_viewMode = kPictureView;
    KVRecordHeader m_header;
    uint16_t m_count = 0;
    int32_t m_selected = -1;
    Rect m_listRect;
    Rect m_scrollRect;
    int m_hasBackground = 0;
    Rect m_pageRect;
    Rect m_pictureBox;
    int m_originalSize = 0;
    int32_t m_scroll[4] = {};
};
