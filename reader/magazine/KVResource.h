// One element of an area: styled text, a picture or a filled rectangle. A text is shown in
// pages inside the element's rectangle, with arrows when there is more of it.
#pragma once

#include "KVColor.h"
#include "KVElementRecord.h"
#include "KVImage.h"
#include "KVMemWrite.h"
#include "KVPageGeometry.h"
#include "KVRunLayout.h"
#include "Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

class Painter;

class KVResource {
public:
    static constexpr uint8_t kNotLoaded = 5;
    enum Arrows : uint8_t { kDownShown = 1, kUpShown = 2 };

    KVResource() = default;
    KVResource(const KVResource&) = delete;
    KVResource& operator=(const KVResource&) = delete;
    virtual ~KVResource();

    // Header and body of the element record at offset of the area record. An element whose
    // body cannot be read or decoded stays, and draws nothing.
    virtual int Load(const KVMemReader& area, uint32_t offset, const KVPageGeometry& geometry);
    // The element's header only: its type, colour and rectangle, placed on the page as the
    // build places elements, with the scroll arrows beside it. 0 when the record does not fit.
    int ReadHeader(const KVMemReader& area, uint32_t offset, const KVPageGeometry& geometry);
    // Drawn through the painter (in page coordinates).
    virtual void Draw(const Painter& painter);

    // Page 0 when opened, -1 closed.
    void OpenText(int open);
    int PageForward();
    int PageBackward();
    // Taps on the arrows page the text; 1 when the tap paged it.
    int HandleTap(int32_t x, int32_t y);
    uint32_t GetStringUnits() const;
    void CopyTexts(KVMemWrite& area);

    uint8_t GetType() const { return m_type; }
    const KVColor& GetColor() const { return m_color; }
    const Rect& GetRect() const { return m_rect; }
    // Fitted to the page, or at original size at its design place moved by the offsets.
    void Place(int originalSize, int32_t offsetX, int32_t offsetY);
    const Rect& GetUpArrow() const { return m_upArrow; }
    const Rect& GetDownArrow() const { return m_downArrow; }
    uint16_t GetRunCount() const { return uint16_t(m_runs.size()); }
    const KVRun* GetRuns() const { return m_runs.data(); }
    const KVImage* GetPicture() const;
    int32_t GetCurrentPage() const { return m_currentPage; }
    uint16_t GetPageCount() const { return uint16_t(m_pageStarts.size()); }
    uint8_t GetArrows() const { return m_arrows; }
    // The rectangle the text is laid out in.
    Rect TextRect() const;

private:
    // The design rectangle placed on the page as the build places elements.
    Rect FitToPage(const Rect& design) const;
    void ReadRuns();
    void DrawText(const Painter& painter);

    KVElementRecord m_record;
    uint8_t m_type = kNotLoaded;
    int m_flag = 0;
    uint16_t m_value = 0;
    KVColor m_color;
    Rect m_rect;
    Rect m_upArrow;
    Rect m_downArrow;
    std::unique_ptr<KVImage> m_picture;   // type 1
    std::unique_ptr<KVImage> m_picture2;  // type 2
    uint16_t m_fillValue = 0;             // type 3
    std::vector<KVRun> m_runs;            // type 0
    std::vector<uint32_t> m_pageStarts;
    int32_t m_currentPage = -1;
    int m_laidOut = 0;
    uint8_t m_arrows = 0;
    KVPageGeometry m_geometry;
};
