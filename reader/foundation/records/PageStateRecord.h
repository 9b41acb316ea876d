// Per-magazine record of the pages wanted and received, kept as the file named by the
// decimal magazine id and ".ini" in the user's "mag" folder: u32 magazine id, u16 page
// count n, then n entries of {u32 page key, u8 wanted, u8 received}.
#pragma once

#include <cstdint>
#include <vector>

struct PageStateEntry {
    uint32_t key = 0;
    uint8_t wanted = 0;
    uint8_t received = 0;
};

class PageStateRecord {
public:
    static constexpr uint32_t kEntrySize = 6;

    uint32_t magazineId = 0;
    std::vector<PageStateEntry> entries;

    uint16_t GetCount() const { return uint16_t(entries.size()); }
    // Takes the file's bytes; entries beyond the bytes present are left out. 1 when the head
    // was there.
    int Parse(const uint8_t* bytes, uint32_t size);
    // (count + 1) x 6 bytes.
    std::vector<uint8_t> Serialize() const;
};
