/*
 * Builds one page area from its record: each element becomes a KVResource, the element types
 * decide the area's kind, and the area's actions are copied into KVAction objects. The area has
 * three states: normal, selected and opened. Select and Open switch between them and open or close
 * the first text. GetDisplayRect and LinkRect pick the frame or box action's rectangle for the
 * current state. Draw paints the frame when the area is selected, and adds the box and the
 * elements when it is opened.
 */
#include "KVArea.h"

#include "KVActionTable.h"
#include "DrawHelpers.h"
#include "KVMagBuildTable.h"
#include "KVScreenImage.h"
#include "Painter.h"

namespace {
constexpr int32_t kFrameThickness = 2;

uint32_t FrameColour(const KVColor& c, uint32_t whenBlack)
{
    // An all-black link colour stands for none and gives the default colour.
    return c.r == 0 && c.g == 0 && c.b == 0 ? whenBlack : MakeColour(c.r, c.g, c.b);
}

uint32_t Colour(const KVColor& c)
{
    return MakeColour(c.r, c.g, c.b);
}
}  // namespace

KVArea::~KVArea()
{
    for (KVResource* e : m_elements)
        delete e;
}

int KVArea::Parse(const KVMemReader& record, uint32_t offset, const Rect& rect, const KVPageGeometry& geometry)
{
    m_rect = rect;
    m_geometry = geometry;
    KVAreaRecord area;
    if (!area.Parse(record, offset))
        return 0;
    m_order = area.order;
    m_elementCount = area.elementCount;
    const KVMemReader reader = area.Reader();
    for (uint16_t i = 0; i < m_elementCount; ++i) {
        KVResource* e = m_elements[i] = new KVResource;
        e->Load(reader, area.elementOffsets[i], geometry);
        // The last element that sets the kind wins.
        switch (e->GetType()) {
        case KVElementRecord::kText:
            // Units are summed over every text element, while the run count comes from the last
            // one.
            m_stringUnits += e->GetStringUnits();
            m_kind = kText;
            m_runCount = e->GetRunCount();
            m_kindIndex = i;
            break;
        case KVElementRecord::kPicture:
            m_kind = kPicture;
            m_kindIndex = i;
            break;
        case KVElementRecord::kEmpty:
            m_kind = kDecoration;
            m_kindIndex = i;
            break;
        case KVElementRecord::kFill:
            m_fillIndex = i;
            break;
        default:
            break;
        }
    }
    if (!area.hasActions)
        return 1;
    // The build table decides whether the actions go through the four-slot table or straight into
    // the area's own array.
    if (KVMagBuildTable::Get().areaActionTable)
        ReadActionTable(area);
    else
        ReadAction(area);
    return 1;
}

void KVArea::ReadAction(const KVAreaRecord& area)
{
    // The records live on the stack; Take copies their texts, so nothing points into them after
    // this returns.
    KVActionRecord records[KVMagFormat::kMaxAreaActions];
    TakeActions(records, uint16_t(KVActionRecord::ReadList(area.ActionReader(), records, KVMagFormat::kMaxAreaActions)));
}

void KVArea::ReadActionTable(const KVAreaRecord& area)
{
    // The table is cut after its last slot; the area keeps the count the table read.
    KVActionTable table;
    table.Parse(area.ActionReader());
    TakeActions(&table.GetAction(0), table.GetCount());
}

void KVArea::TakeActions(const KVActionRecord* records, uint16_t count)
{
    m_actionCount = count;
    for (uint16_t i = 0; i < m_actionCount; ++i)
        m_actions[i].Take(records[i]);
}

void KVArea::SetRect(const Rect& rect, int32_t offsetX, int32_t offsetY)
{
    // The rectangle is stored relative to the offset: a rect at x 100 with offsetX 40 is kept at x
    // 60.
    m_rect = Rect{rect.x - offsetX, rect.y - offsetY, rect.w, rect.h};
    // The contents go where the area goes, so an opened text stays inside its box.
    for (uint16_t i = 0; i < m_elementCount; ++i)
        m_elements[i]->Place(m_originalSize, offsetX, offsetY);
}

void KVArea::Select(int on)
{
    // Deselecting closes an opened text first, so no text stays open in the normal state.
    if (!on)
        Open(0);
    m_state = on ? kSelected : kNormal;
}

void KVArea::Open(int open)
{
    // All texts close first, so that afterwards at most one, the first, is open; closing from the
    // normal state leaves the area normal.
    for (uint16_t i = 0; i < m_elementCount; ++i)
        m_elements[i]->OpenText(0);
    if (open) {
        if (KVResource* text = FirstText())
            text->OpenText(1);
        m_state = kOpened;
    } else if (m_state == kOpened) {
        m_state = kSelected;
    }
}

KVResource* KVArea::FirstText() const
{
    for (uint16_t i = 0; i < m_elementCount; ++i)
        if (m_elements[i]->GetType() == KVElementRecord::kText)
            return m_elements[i];
    return nullptr;
}

const KVResource* KVArea::GetKindElement() const
{
    return m_kindIndex >= 0 ? m_elements[m_kindIndex] : nullptr;
}

int KVArea::MoveDown()
{
    KVResource* text = FirstText();
    return text ? text->PageForward() : 0;
}

int KVArea::MoveUp()
{
    KVResource* text = FirstText();
    return text ? text->PageBackward() : 0;
}

int KVArea::HandleTap(int32_t x, int32_t y)
{
    for (uint16_t i = 0; i < m_elementCount; ++i)
        if (m_elements[i]->GetCurrentPage() >= 0 && m_elements[i]->HandleTap(x, y))
            return 1;
    return 0;
}

const KVAction* KVArea::FindAction(uint16_t number) const
{
    for (uint16_t i = 0; i < m_actionCount; ++i)
        if (m_actions[i].GetNumber() == number)
            return &m_actions[i];
    return nullptr;
}

Rect KVArea::LinkRect(const KVAction* action) const
{
    const KVLinkArea* link = action ? action->GetLink() : nullptr;
    // The area's own rectangle is used when there is no link, when the link covers the whole area,
    // or when the area keeps its original size; otherwise the link's rectangle is scaled by the
    // page geometry.
    if (!link || link->wholeArea || m_originalSize)
        return m_rect;
    return m_geometry.Scale(link->rect);
}

Rect KVArea::GetDisplayRect() const
{
    switch (m_state) {
    case kSelected:
        return LinkRect(FindAction(kFrameAction));
    case kOpened:
        return LinkRect(FindAction(kBoxAction));
    default:
        return m_rect;
    }
}

void KVArea::DrawFrame(const Painter& painter)
{
    if (m_actionCount == 0 || m_kind == kDecoration)
        return;
    const KVAction* action = FindAction(kFrameAction);
    const KVLinkArea* link = action ? action->GetLink() : nullptr;
    const KVColor none;
    const uint32_t outer = FrameColour(link ? link->colors[0] : none, MakeColour(255, 255, 255));
    const uint32_t inner = FrameColour(link ? link->colors[1] : none, MakeColour(192, 192, 192));
    const Rect r = LinkRect(action);
    const int32_t t = kFrameThickness;
    // The frame sits one pixel outside the target, with bands t thick: for r = {10, 20, 100, 50}
    // and t = 2, f = {7, 17, 106, 56}.
    const Rect f{r.x - 1 - t, r.y - 1 - t, r.w + 2 + 2 * t, r.h + 2 + 2 * t};
    painter.FillRect(Rect{f.x, f.y, f.w, t}, outer);
    painter.FillRect(Rect{f.x, f.y + f.h - t, f.w, t}, outer);
    painter.FillRect(Rect{f.x, f.y, t, f.h}, outer);
    painter.FillRect(Rect{f.x + f.w - t, f.y, t, f.h}, outer);
    // Corner marks in the inner colour, a sixth of the frame long, are drawn over the outer bands:
    // for the example above, 17 by 2 pixels on the top and bottom and 2 by 9 on the sides.
    const int32_t cw = f.w / 6, ch = f.h / 6;
    for (const int32_t x : {f.x, f.x + f.w - cw})
        for (const int32_t y : {f.y, f.y + f.h - t})
            painter.FillRect(Rect{x, y, cw, t}, inner);
    for (const int32_t x : {f.x, f.x + f.w - t})
        for (const int32_t y : {f.y, f.y + f.h - ch})
            painter.FillRect(Rect{x, y, t, ch}, inner);
}

void KVArea::Draw(const Painter& painter)
{
    if (m_state == kNormal || m_actionCount == 0 || m_kind == kDecoration)
        return;
    DrawFrame(painter);
    if (m_state != kOpened)
        return;
    const KVAction* box = FindAction(kBoxAction);
    const KVLinkArea* link = box ? box->GetLink() : nullptr;
    // Without an opened-box action there is no box: the contents are drawn over the page.
    if (link) {
        const Rect r = GetDisplayRect();
        DrawRoundedBox(painter, r.x, r.y, r.w, r.h, Colour(link->colors[1]), Colour(link->colors[2]), 2);
    }
    // The fill element is drawn first, so the other elements lie above it.
    if (m_fillIndex >= 0)
        m_elements[m_fillIndex]->Draw(painter);
    for (uint16_t i = 0; i < m_elementCount; ++i)
        if (int32_t(i) != m_fillIndex)
            m_elements[i]->Draw(painter);
}

uint32_t KVArea::GetStringUnits() const
{
    return m_stringUnits;
}

void KVArea::CopyTexts(KVMemWrite& area)
{
    for (uint16_t i = 0; i < m_elementCount; ++i)
        m_elements[i]->CopyTexts(area);
}
