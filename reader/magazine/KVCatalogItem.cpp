/*
 * Holds one catalog item: its parsed record, its own copy of the target ids, and its three texts
 * once they are copied into the page's string area.
 */
#include "KVCatalogItem.h"

#include "KVStringArea.h"

KVCatalogItem::~KVCatalogItem()
{
    delete[] m_targets;
}

int KVCatalogItem::Parse(const KVMemReader& record, uint32_t offset, int hasColumns)
{
    const int ok = m_record.Parse(record, offset, hasColumns);
    m_targetCount = m_record.targetCount;
    if (m_targetCount) {
        m_targets = new uint32_t[m_targetCount];
        for (uint32_t i = 0; i < m_targetCount; ++i)
            m_targets[i] = m_record.GetTarget(i);
    }
    return ok;
}

uint32_t KVCatalogItem::GetStringUnits() const
{
    uint32_t units = 0;
    for (const KVTextRef& t : m_record.texts)
        if (t.IsPresent())
            units += t.units + 1;
    return units;
}

void KVCatalogItem::CopyTexts(KVMemWrite& area, const KVItemText* columnTitle)
{
    for (int i = 0; i < 3; ++i) {
        const KVTextRef& t = m_record.texts[i];
        m_texts[i] = KVItemText{};
        // A text whose copy fails stays empty, with zero units.
        if (t.IsPresent() && (m_texts[i].text = CopyToStringArea(area, t)))
            m_texts[i].units = t.units;
    }
    // The column title replaces text 0 and points at the column's own copy in the area.
    if (columnTitle)
        m_texts[0] = *columnTitle;
}
