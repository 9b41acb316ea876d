// The page table of an opened magazine. The table's place comes from the header read at open
// and is reused by every refresh; the entry count is bounded by what the file holds.
#pragma once

#include "KVMagHeader.h"
#include "KVPageEntry.h"

#include <cstdint>

class KVPageTable {
public:
    KVPageTable() = default;
    KVPageTable(const KVPageTable&) = delete;
    KVPageTable& operator=(const KVPageTable&) = delete;
    virtual ~KVPageTable();

    // Reads the entries the header announces, as many as the file holds.
    void Read(KVMagSource& source, const KVMagHeader& header);
    // Reads every entry anew; when the file no longer holds the whole table the previous one
    // is kept and 0 answered.
    int Refresh(KVMagSource& source);

    uint16_t GetCount() const { return m_count; }
    uint16_t GetPresentCount() const { return m_present; }
    const KVPageEntry* GetEntry(int32_t index) const;
    // Index of the entry with that page id, or -1.
    int32_t FindPage(uint32_t pageId) const;
    // The same, but only when that page's record is present.
    int32_t FindPresentPage(uint32_t pageId) const;

private:
    void Clear();
    int ParseFrom(KVMagSource& source);

    KVPageEntry* m_entries = nullptr;
    uint16_t m_count = 0;
    uint16_t m_present = 0;
    uint32_t m_tableOffset = 56;
};
