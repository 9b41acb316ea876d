/*
 * Loads one element record of an area, places it on the page and draws it. ReadHeader parses the
 * record and fits its rectangle, and Load then reads the body by type: text runs, a decoded
 * picture or a fill. Runs draw only after CopyTexts has given them text in a string area, whose
 * size GetStringUnits gives. A text opened with OpenText is laid out one page per draw, and each
 * page's start position is remembered so the arrows can step back and forth. Taps near the arrows
 * page the text.
 */
#include "KVResource.h"

#include "KVMagBuildTable.h"
#include "KVPage.h"
#include "KVScreenImage.h"
#include "KVStringArea.h"
#include "KVTextRun.h"
#include "Painter.h"
#include "ReadableInk.h"
#include "RectHelpers.h"

#include <vector>

KVResource::~KVResource() = default;

Rect KVResource::FitToPage(const Rect& design) const
{
    const KVMagBuildTable& build = KVMagBuildTable::Get();
    // Without keepAspect, the build's plain design-to-page scaling is used for every element type.
    if (!build.keepAspect)
        return m_geometry.Scale(design);
    Rect out;
    // A picture shown at its own size is only pushed inside the page.
    if (m_record.type == KVElementRecord::kPicture)
        ClampRectToBox(&out, m_geometry.page, design, build.pictureMarginX, build.pictureMarginY);
    else
        ScaleRectKeepAspect(&out, m_geometry.page, m_geometry.design, design);
    return out;
}

void KVResource::Place(int originalSize, int32_t offsetX, int32_t offsetY)
{
    // At original size the page is drawn 1:1 from the scroll offsets, so the element keeps
    // its design rectangle moved by them; otherwise it is fitted to the page.
    if (originalSize)
        m_rect = Rect{m_record.rect.x - offsetX, m_record.rect.y - offsetY, m_record.rect.w, m_record.rect.h};
    else
        m_rect = FitToPage(m_record.rect);
    // Both arrows are 10 by 9 at the element's right edge: the up one 5 below its top, the down
    // one 14 above its bottom. For example, a rectangle at (100, 50) sized 200 by 80 puts up at
    // (290, 55) and down at (290, 116).
    m_upArrow = Rect{m_rect.x + m_rect.w - 10, m_rect.y + 5, 10, 9};
    m_downArrow = Rect{m_rect.x + m_rect.w - 10, m_rect.y + m_rect.h - 14, 10, 9};
}

int KVResource::ReadHeader(const KVMemReader& area, uint32_t offset, const KVPageGeometry& geometry)
{
    // The geometry is kept so that later Place calls can fit the element to the page again.
    m_geometry = geometry;
    const int ok = m_record.Parse(area, offset);
    m_type = m_record.type;
    m_flag = m_record.flag;
    m_value = m_record.value;
    m_color = m_record.color;
    // The element is placed fitted and without offsets even when the parse failed, from whatever
    // m_record then holds.
    Place(0, 0, 0);
    return ok;
}

int KVResource::Load(const KVMemReader& area, uint32_t offset, const KVPageGeometry& geometry)
{
    const int ok = ReadHeader(area, offset, geometry);
    // A failed header answers 0; a record without a body answers 1 and keeps only its header.
    if (!ok || !m_record.body)
        return ok;
    switch (m_type) {
    case KVElementRecord::kText:
        ReadRuns();
        break;
    case KVElementRecord::kPicture:
    case KVElementRecord::kPicture2: {
        auto& picture = m_type == KVElementRecord::kPicture ? m_picture : m_picture2;
        picture = std::make_unique<KVImage>();
        // A picture that does not decode draws nothing.
        if (!picture->LoadMemory(m_record.body, m_record.bodyLength))
            picture.reset();
        break;
    }
    case KVElementRecord::kFill:
        m_fillValue = m_record.fillValue;
        break;
    default:
        break;
    }
    return 1;
}

void KVResource::ReadRuns()
{
    // Each run keeps its text as found in the record (source); the copy that is drawn is made
    // later by CopyTexts.
    KVTextRunReader reader(m_record.BodyReader());
    KVTextRun run;
    while (reader.Next(&run)) {
        KVRun r;
        r.value0 = run.value0;
        r.value1 = run.value1;
        r.fontSize = run.fontSize;
        r.style = run.style;
        r.color = run.color;
        r.source = run.text;
        m_runs.push_back(r);
    }
}

const KVImage* KVResource::GetPicture() const
{
    return m_picture ? m_picture.get() : m_picture2.get();
}

uint32_t KVResource::GetStringUnits() const
{
    uint32_t units = 0;
    // Each run counts its units plus one, so runs of 5 and 3 units need 10.
    for (const KVRun& r : m_runs)
        units += r.source.units + 1;
    return units;
}

void KVResource::CopyTexts(KVMemWrite& area)
{
    for (KVRun& r : m_runs) {
        // A run whose copy comes back empty gets 0 units and no text, and the layout then skips
        // it.
        r.text = CopyToStringArea(area, r.source);
        r.units = r.text ? r.source.units : 0;
    }
}

void KVResource::OpenText(int open)
{
    // Opening rewinds to page 0 but keeps the page starts already found; closing sets -1, which
    // DrawText treats as nothing to draw.
    m_currentPage = open ? 0 : -1;
    if (open && m_pageStarts.empty())
        m_pageStarts.push_back(0);
}

int KVResource::PageForward()
{
    // Paging forward only goes to a page whose start is already known; DrawText adds the next
    // start when it lays out the last known page.
    if (m_currentPage >= 0 && m_currentPage + 1 < int32_t(m_pageStarts.size())) {
        ++m_currentPage;
        return 1;
    }
    m_currentPage = m_currentPage >= 0 ? 0 : m_currentPage;
    return 0;
}

int KVResource::PageBackward()
{
    if (m_currentPage >= 1) {
        --m_currentPage;
        return 1;
    }
    m_currentPage = m_currentPage >= 0 ? 0 : m_currentPage;
    return 0;
}

int KVResource::HandleTap(int32_t x, int32_t y)
{
    // Each tap area grows its arrow box 12 to the left, 9 upward and 3 downward. A 10 by 9 arrow
    // at (290, 116) is hit from (278, 107) over 22 by 21. Where the two areas overlap, the down
    // arrow wins.
    const Rect down{m_downArrow.x - 12, m_downArrow.y - 9, m_downArrow.w + 12, m_downArrow.h + 12};
    const Rect up{m_upArrow.x - 12, m_upArrow.y - 9, m_upArrow.w + 12, m_upArrow.h + 12};
    if (HitTestRect(x, y, down))
        return PageForward();
    if (HitTestRect(x, y, up))
        return PageBackward();
    return 0;
}

Rect KVResource::TextRect() const
{
    Rect inset;
    InsetRect(&inset, m_rect, 2, 2);
    // Inside the rectangle inset by 2, the text loses 3 more at the top and 6 at the bottom; an
    // inset height of 76 gives 67.
    return Rect{inset.x, inset.y + 3, inset.w, inset.h - 9};
}

void KVResource::Draw(const Painter& painter)
{
    switch (m_type) {
    case KVElementRecord::kText:
        DrawText(painter);
        break;
    case KVElementRecord::kPicture:
    case KVElementRecord::kPicture2:
        if (const KVImage* picture = GetPicture())
            painter.DrawImage(picture, m_rect, nullptr);
        break;
    case KVElementRecord::kFill:
        // The fill is drawn only when the body was read, in the element's colour rather than its
        // fill value.
        if (m_record.body)
            painter.FillRect(m_rect, MakeColour(m_color.r, m_color.g, m_color.b));
        break;
    default:
        break;
    }
}

void KVResource::DrawText(const Painter& painter)
{
    // The arrow flags are rebuilt on every draw, so they describe only the page drawn last.
    m_arrows = 0;
    // A closed text, or a page beyond the known starts, draws nothing and leaves no arrows.
    if (m_currentPage < 0 || m_currentPage >= int32_t(m_pageStarts.size()))
        return;
    const uint32_t start = m_pageStarts[size_t(m_currentPage)];
    // The runs' colours are the magazine's; on a plain paper (the opened box's fill) one that
    // does not read there (white on light grey) is drawn in a colour that does. Over a
    // picture the magazine's colours stand.
    std::vector<KVRun> runs(m_runs.begin(), m_runs.begin() + GetRunCount());
    const Rect text = TextRect();
    uint32_t paper = 0;
    if (PlainGround(&painter.Surface(), painter.OnSurface(text), &paper))
        for (KVRun& run : runs) {
            const plat::Color ink = plat::Color::FromRef(InkOnPaper(run.color.ToRgb(), paper));
            run.color = KVColor{ink.r, ink.g, ink.b, run.color.extra};
        }
    // The layout starts at the page's start position, a unit offset counted across all runs, and
    // returns where it stopped and whether the runs ran out.
    const KVRunFlow flow = KVRunLayout::Flow(painter, text, runs.data(), GetRunCount(), start, 0, 0,
                                             KVPage::TextSizeStep(), nullptr, 1);
    // Only the last known page can add a start or mark the end, so revisiting earlier pages never
    // duplicates a start.
    const bool last = m_currentPage + 1 == int32_t(m_pageStarts.size());
    if (flow.finished || flow.position == start) {
        // A page that places nothing would repeat itself for ever: the text ends there.
        if (last)
            m_laidOut = 1;
    } else if (last) {
        m_pageStarts.push_back(flow.position);
    }
    // The down arrow shows while a later page start is known or the end of the text has not been
    // reached; m_laidOut stays set once it was.
    if (m_currentPage + 1 < int32_t(m_pageStarts.size()) || !m_laidOut) {
        m_arrows |= kDownShown;
        KVPage::DrawSkinImage(painter, KVPage::kDownArrow, m_downArrow.x, m_downArrow.y);
    }
    // The up arrow shows on every page after the first.
    if (m_currentPage > 0) {
        m_arrows |= kUpShown;
        KVPage::DrawSkinImage(painter, KVPage::kUpArrow, m_upArrow.x, m_upArrow.y);
    }
}
