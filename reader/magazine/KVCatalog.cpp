/*
 * Builds the catalog page from its record. Load resets the page, and Parse then reads the header,
 * walks the style, column and item-index blocks, fits the list rectangle to the page, builds the
 * columns and items, and copies every text into the page's string area. Each column holds item
 * numbers in slots, filled in item order. FillColumnEntry later turns one column into an index
 * entry with its own copies of the targets.
 */
#include "KVCatalog.h"

#include "KVCatalogBlocks.h"
#include "KVMag.h"
#include "KVMagBuildTable.h"
#include "KVStringArea.h"

#include <algorithm>

using namespace KVMagFormat;


KVCatalog::KVCatalog(KVMag* mag) : KVPage(mag) {}

KVCatalog::~KVCatalog()
{
    Clear();
}

void KVCatalog::Clear()
{
    for (KVCatalogItem*& item : m_items) {
        delete item;
        item = nullptr;
    }
    for (KVCatalogColumn& c : m_columns) {
        delete[] c.items;
        c = KVCatalogColumn{};
    }
    m_columnCount = 0;
    m_hasColumns = 0;
    m_style = KVCatalogStyle{};
    m_rows = 0;
}

int KVCatalog::Load(uint8_t* buffer, uint32_t length)
{
    KVPage::Load(buffer, length);
    m_first = 0;
    if (m_mag)
        m_mag->SetCatalogStatus(KVMag::kStatusNone);
    // Clear runs after the base load, so the previous record's items and slot arrays are freed
    // before Parse fills the same arrays again.
    Clear();
    return 1;
}

int KVCatalog::Parse()
{
    if (!ReadHeader(kTagCatalog))
        return 0;
    m_tag = m_header.tag;
    m_length = m_header.length;
    KVCatalogBlocks blocks;
    // A block that runs past the record ends the walk; what was read before it stays.
    blocks.Walk(m_reader);
    m_style = blocks.style;
    FitStyle();
    ReadColumns(blocks);
    ReadItems(blocks);
    CopyTexts();
    return 1;
}

// Scales the list rectangle from the design size to the page when the two differ or the list
// overflows, then forces it inside the page. Example: with design width 240, page width 480 and
// list x 10, w 200, the list becomes x 20, w 400.
void KVCatalog::FitStyle()
{
    const int32_t W = m_pageRect.w, H = m_pageRect.h;
    const Rect design = DesignRect();
    Rect& r = m_style.list;
    if (design.w && (design.w != W || r.x + r.w > W)) {
        r.x = W * r.x / design.w;
        r.w = W * r.w / design.w;
    }
    if (design.h && (design.h != H || r.y + r.h > H)) {
        r.y = H * r.y / design.h;
        r.h = H * r.h / design.h;
    }
    if (W < 2 * r.x)
        r.x = 2;
    if (r.y > 3 * H / 5)
        r.y = H / 3;
    if (r.w < W / 2)
        r.w = W - r.x - 4;
    if (r.x + r.w > W) {
        if (r.w < W - 4)
            r.x = W - r.w - 4;
        else
            r.w = W - r.x - 5;
    }
    if (r.y + r.h > H) {
        if (r.h < H - 4)
            r.y = H - r.h - 4;
        else
            r.h = H - r.y - 16;
    }
    if (r.w < 4 * int32_t(m_style.leftMargin))
        m_style.leftMargin = 5;
    // A style without a row height shows no rows rather than dividing by zero.
    const int32_t rows = m_style.rowHeight ? (r.h - int32_t(m_style.topMargin)) / m_style.rowHeight : 0;
    m_rows = rows > 0 ? rows : 0;
    m_listRect = r;
    Rect& s = m_scrollRect;
    // The scroll bar is a strip 10 wide, placed 12 in from the list's right edge. It starts at
    // least 16 from the top and ends at least 16 above the bottom.
    s.x = r.x + r.w - 12;
    s.y = std::max<int32_t>(int32_t(m_style.topMargin) + r.y + 1, 16);
    s.h = m_rows * m_style.rowHeight;
    if (s.y + s.h > H - 16)
        s.h = H - s.y - 16;
    s.w = 10;
}

void KVCatalog::ReadColumns(const KVCatalogBlocks& blocks)
{
    m_hasColumns = blocks.hasColumns;
    m_columnCount = blocks.columnCount;
    for (uint16_t i = 0; i < m_columnCount; ++i) {
        KVCatalogColumn& c = m_columns[i];
        c.id = blocks.columns[i].id;
        c.itemCount = blocks.columns[i].itemCount;
        c.source = blocks.columns[i].title;
        // At least one slot is allocated, so every column owns an array that Clear can delete[].
        c.items = new uint16_t[c.itemCount ? c.itemCount : 1];
        std::fill(c.items, c.items + (c.itemCount ? c.itemCount : 1), kEmptySlot);
    }
}

void KVCatalog::ReadItems(const KVCatalogBlocks& blocks)
{
    m_count = blocks.itemCount;
    for (uint16_t i = 0; i < m_count; ++i) {
        KVCatalogItem* item = m_items[i] = new KVCatalogItem;
        item->Parse(m_reader, blocks.itemOffsets[i], m_hasColumns);
        // This is the page index of the first target, or -1 when the item has no targets or there
        // is no magazine.
        item->SetFirstTargetIndex(item->GetTargetCount() && m_mag ? m_mag->FindPage(item->GetTargets()[0]) : -1);
        item->SetNumber(i + 1u);
        // 0xFFFFFFFF marks an item that belongs to no column.
        if (!m_hasColumns || item->GetColumnId() == 0xFFFFFFFF)
            continue;
        for (uint16_t c = 0; c < m_columnCount; ++c) {
            if (m_columns[c].id != item->GetColumnId())
                continue;
            // Only the first column with a matching id is tried. The item takes that column's
            // first empty slot; when every slot is taken it gets none, and ColumnTitleOf still
            // finds its title by id.
            uint16_t* slot = std::find(m_columns[c].items, m_columns[c].items + m_columns[c].itemCount, kEmptySlot);
            if (slot != m_columns[c].items + m_columns[c].itemCount)
                *slot = i;
            break;
        }
    }
    if (m_hasColumns && m_columnCount == 0 && m_count > 0) {
        // Columns announced but none given: one column, titled with the magazine's title,
        // holds every item.
        KVCatalogColumn& c = m_columns[0];
        c.id = 0;
        c.implicitTitle = 1;
        c.itemCount = m_count;
        c.items = new uint16_t[m_count];
        for (uint16_t i = 0; i < m_count; ++i)
            c.items[i] = i;
        m_columnCount = 1;
    }
}

void KVCatalog::CopyTexts()
{
    const CVOString* magTitle = m_mag ? m_mag->GetHeaderText() : nullptr;
    const uint32_t magTitleUnits = magTitle ? magTitle->GetLength() : 0;
    // Every text is counted before the area may be enlarged: an enlarged area loses what it
    // held, so nothing may be copied into it before.
    uint32_t units = 0;
    for (uint16_t i = 0; i < m_columnCount; ++i)
        units += (m_columns[i].implicitTitle ? magTitleUnits : m_columns[i].source.units) + 1;
    for (uint16_t i = 0; i < m_count; ++i)
        units += m_items[i]->GetStringUnits();
    // Two bytes are needed per UTF-16 unit, plus two more for a final terminator. If the area
    // cannot be had, every title and item text stays empty.
    if (!EnsureStringArea(units * 2 + 2))
        return;
    for (uint16_t i = 0; i < m_columnCount; ++i) {
        KVCatalogColumn& c = m_columns[i];
        if (c.implicitTitle)
            c.title.text = CopyToStringArea(m_strings, magTitle ? magTitle->GetBuffer() : u"", magTitleUnits);
        else if (c.source.IsPresent())
            c.title.text = CopyToStringArea(m_strings, c.source);
        c.title.units = c.title.text ? (c.implicitTitle ? magTitleUnits : c.source.units) : 0;
    }
    for (uint16_t i = 0; i < m_count; ++i)
        m_items[i]->CopyTexts(m_strings, m_hasColumns ? ColumnTitleOf(i) : nullptr);
}

const KVItemText* KVCatalog::ColumnTitleOf(uint16_t item) const
{
    for (uint16_t c = 0; c < m_columnCount; ++c)
        for (uint16_t s = 0; s < m_columns[c].itemCount; ++s)
            if (m_columns[c].items[s] == item)
                return &m_columns[c].title;
    // A column whose announced item count is too small for its items still gives them its
    // title: the title belongs to every item of that column id.
    const uint32_t id = item < m_count ? m_items[item]->GetColumnId() : 0xFFFFFFFF;
    for (uint16_t c = 0; id != 0xFFFFFFFF && c < m_columnCount; ++c)
        if (m_columns[c].id == id)
            return &m_columns[c].title;
    return nullptr;
}

// Counts the slots that hold a valid item number first, so items is sized exactly; empty slots and
// numbers past the item count are skipped in both passes. The entry owns items and every targets
// array, which KVCatalogIndexEntry::Clear frees. Names point into this page's string area.
int KVCatalog::FillColumnEntry(KVCatalogIndexEntry* entry, uint32_t column) const
{
    if (column >= m_columnCount)
        return 0;
    const KVCatalogColumn& c = m_columns[column];
    entry->titleUnits = c.title.units;
    entry->title = c.title.text;
    uint16_t n = 0;
    for (uint16_t s = 0; s < c.itemCount; ++s)
        if (c.items[s] != kEmptySlot && c.items[s] < m_count)
            ++n;
    entry->itemCount = n;
    entry->items = n ? new KVCatalogIndexItem[n] : nullptr;
    n = 0;
    for (uint16_t s = 0; s < c.itemCount; ++s) {
        if (c.items[s] == kEmptySlot || c.items[s] >= m_count)
            continue;
        const KVCatalogItem& item = *m_items[c.items[s]];
        KVCatalogIndexItem& out = entry->items[n++];
        // A target count over 65535 is cut to fit the 16-bit field, and only that many targets are
        // copied.
        out.targetCount = uint16_t(std::min<uint32_t>(item.GetTargetCount(), 0xFFFF));
        out.targets = out.targetCount ? new uint32_t[out.targetCount] : nullptr;
        std::copy(item.GetTargets(), item.GetTargets() + out.targetCount, out.targets);
        out.name = item.GetText(1).text;
        out.nameUnits = item.GetText(1).units;
    }
    return 1;
}

// Keeps only the bits of the header's value12 that the build table's catalog mask allows.
uint32_t KVCatalog::GetRecordValue() const
{
    return m_header.value12 & KVMagBuildTable::Get().catalogValueMask;
}
