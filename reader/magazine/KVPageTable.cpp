#include "KVPageTable.h"

#include "KVMagFormat.h"
#include "KVMemReader.h"

using namespace KVMagFormat;

KVPageTable::~KVPageTable()
{
    Clear();
}

void KVPageTable::Clear()
{
    delete[] m_entries;
    m_entries = nullptr;
    m_count = m_present = 0;
}

void KVPageTable::Read(KVMagSource& source, const KVMagHeader& header)
{
    Clear();
    m_tableOffset = header.tableOffset;
    const uint64_t size = source.GetSize();
    const uint64_t room = size > m_tableOffset ? (size - m_tableOffset) / kPageEntrySize : 0;
    m_count = uint16_t(room < header.pageCount ? room : header.pageCount);
    if (m_count == 0)
        return;
    m_entries = new KVPageEntry[m_count];
    ParseFrom(source);
}

int KVPageTable::Refresh(KVMagSource& source)
{
    return m_count ? ParseFrom(source) : 0;
}

int KVPageTable::ParseFrom(KVMagSource& source)
{
    const uint32_t bytes = uint32_t(m_count) * kPageEntrySize;
    uint8_t* raw = new uint8_t[bytes];
    if (!source.ReadAt(m_tableOffset, raw, bytes)) {
        delete[] raw;
        return 0;
    }
    KVMemReader r(raw, bytes);
    m_present = 0;
    for (uint16_t i = 0; i < m_count; ++i) {
        KVPageEntry& e = m_entries[i];
        r.ReadDword(&e.recordOffset);
        r.ReadDword(&e.pageId);
        r.ReadByte(&e.type);
        if (e.IsPresent())
            ++m_present;
    }
    delete[] raw;
    return 1;
}

const KVPageEntry* KVPageTable::GetEntry(int32_t index) const
{
    return index >= 0 && index < int32_t(m_count) ? &m_entries[index] : nullptr;
}

int32_t KVPageTable::FindPage(uint32_t pageId) const
{
    for (uint16_t i = 0; i < m_count; ++i)
        if (m_entries[i].pageId == pageId)
            return i;
    return -1;
}

int32_t KVPageTable::FindPresentPage(uint32_t pageId) const
{
    const int32_t index = FindPage(pageId);
    return index >= 0 && m_entries[index].IsPresent() ? index : -1;
}
