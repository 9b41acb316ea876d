// The page table of an opened magazine. The table's place comes from the header read at open
// and is reused by every refresh; the entry count is bounded by what the file holds.
#pragma once

#include "KVMagHeader.h"
#include "KVPageEntry.h"

#include <cstdint>
#include <vector>

class KVPageTable {
public:
    // The table of a magazine file where this reader writes it (the count at kOffPageCount,
    // the entries from kTableOffset), read without opening the magazine.
    struct Stored {
        uint32_t magazineId = 0;
        uint16_t count = 0;                // as stored
        std::vector<KVPageEntry> entries;  // those of the count the file holds whole
    };
    // 1 when the file reaches the table's place; what it holds of the rest is read either way.
    static int ReadStored(KVFileReader& source, Stored* out);

    KVPageTable() = default;
    KVPageTable(const KVPageTable&) = delete;
    KVPageTable& operator=(const KVPageTable&) = delete;
    virtual ~KVPageTable();

    // Reads the entries the header announces, as many as the file holds.
    void Read(KVFileReader& source, const KVMagHeader& header);
    // Reads every entry anew; when the file no longer holds the whole table the previous one
    // is kept and 0 answered.
    int Refresh(KVFileReader& source);

    uint16_t GetCount() const { return m_count; }
    uint16_t GetPresentCount() const { return m_present; }
    const KVPageEntry* GetEntry(int32_t index) const;
    // Index of the entry with that page id, or -1.
    int32_t FindPage(uint32_t pageId) const;
    // The same, but only when that page's record is present.
    int32_t FindPresentPage(uint32_t pageId) const;

private:
    void Clear();
    int ParseFrom(KVFileReader& source);
    // count entries at offset; 0 when the file does not hold them all.
    static int ReadEntries(KVFileReader& source, uint32_t offset, uint32_t count, KVPageEntry* out);

    KVPageEntry* m_entries = nullptr;
    uint16_t m_count = 0;
    uint16_t m_present = 0;
    uint32_t m_tableOffset = 56;
};
