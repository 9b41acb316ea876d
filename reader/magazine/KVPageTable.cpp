/*
 * Holds the page table of an opened magazine. Read takes the table's place from the header and
 * bounds the entry count by what the file holds past that place; Refresh re-parses that same count
 * at that same place. Each parse counts the entries whose record is present. Lookups go by index
 * or by page id. ReadStored reads a file's table at the fixed offsets, without any header.
 */
#include "KVPageTable.h"

#include "KVFileReader.h"
#include "KVMagFormat.h"
#include "KVMemReader.h"

#include <vector>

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

void KVPageTable::Read(KVFileReader& source, const KVMagHeader& header)
{
    Clear();
    m_tableOffset = header.tableOffset;
    const uint64_t size = source.GetSize();
    // room is the number of whole entries after the table's start. For example, a 100-byte file
    // with the table at 56 leaves 44 bytes, which is room for 4 entries of 9 bytes.
    const uint64_t room = size > m_tableOffset ? (size - m_tableOffset) / kPageEntrySize : 0;
    m_count = uint16_t(room < header.pageCount ? room : header.pageCount);
    if (m_count == 0)
        return;
    m_entries = new KVPageEntry[m_count];
    ParseFrom(source);
}

int KVPageTable::Refresh(KVFileReader& source)
{
    return m_count ? ParseFrom(source) : 0;
}

int KVPageTable::ParseFrom(KVFileReader& source)
{
    // ReadEntries writes the entries only after the whole block was read, so a failed refresh
    // leaves the previous entries and present count untouched.
    if (!ReadEntries(source, m_tableOffset, m_count, m_entries))
        return 0;
    m_present = 0;
    for (uint16_t i = 0; i < m_count; ++i)
        if (m_entries[i].IsPresent())
            ++m_present;
    return 1;
}

int KVPageTable::ReadEntries(KVFileReader& source, uint32_t offset, uint32_t count, KVPageEntry* out)
{
    const uint32_t bytes = count * kPageEntrySize;
    std::vector<uint8_t> raw(bytes);
    if (!source.ReadAt(offset, raw.data(), bytes))
        return 0;
    KVMemReader r(raw.data(), bytes);
    for (uint32_t i = 0; i < count; ++i) {
        // The fields are read in file order: record offset, page id, then the type byte.
        r.ReadDword(&out[i].recordOffset);
        r.ReadDword(&out[i].pageId);
        r.ReadByte(&out[i].type);
    }
    return 1;
}

int KVPageTable::ReadStored(KVFileReader& source, Stored* out)
{
    *out = Stored{};
    if (source.Seek(kOffMagazineId, KVFile::kSeekBegin))
        source.ReadDword(&out->magazineId);
    if (source.Seek(kOffPageCount, KVFile::kSeekBegin))
        source.ReadWord(&out->count);
    const uint64_t size = source.GetSize();
    const uint64_t room = size > kTableOffset ? (size - kTableOffset) / kPageEntrySize : 0;
    // The entries are bounded by both the stored count and the whole entries the file holds past
    // kTableOffset; a failed read clears them.
    out->entries.resize(size_t(room < out->count ? room : out->count));
    if (!out->entries.empty() && !ReadEntries(source, kTableOffset, uint32_t(out->entries.size()), out->entries.data()))
        out->entries.clear();
    // The answer only tells whether the file reaches the table's place; magazineId and count stay
    // 0 when their seeks fail.
    return size >= kTableOffset;
}

const KVPageEntry* KVPageTable::GetEntry(int32_t index) const
{
    // A negative index, or one at or past the count, answers null.
    return index >= 0 && index < int32_t(m_count) ? &m_entries[index] : nullptr;
}

int32_t KVPageTable::FindPage(uint32_t pageId) const
{
    // This is a linear scan, so when page ids repeat the first matching entry wins.
    for (uint16_t i = 0; i < m_count; ++i)
        if (m_entries[i].pageId == pageId)
            return i;
    return -1;
}

int32_t KVPageTable::FindPresentPage(uint32_t pageId) const
{
    const int32_t index = FindPage(pageId);
    // -1 both when the id is absent and when its first entry is not downloaded; a later duplicate
    // that is present is not looked at.
    return index >= 0 && m_entries[index].IsPresent() ? index : -1;
}
