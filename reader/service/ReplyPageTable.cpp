/*
 * StatedCount takes the little-endian count from the first two bytes. WholeEntries limits it to
 * the entries that fit whole past the header, and MarkAbsent rewrites their offsets in place.
 */
#include "ReplyPageTable.h"

#include "KVMagFormat.h"

#include <cstring>

using namespace KVMagFormat;

uint16_t ReplyPageTable::StatedCount(const uint8_t* table)
{
    return uint16_t(table[0] | table[1] << 8);
}

uint32_t ReplyPageTable::WholeEntries(const uint8_t* table, uint32_t size)
{
    if (!table || size < kReplyTableOffset)
        return 0;
    // With 9-byte entries and a size 20 bytes past kReplyTableOffset, room is 2, so a stated count
    // of 5 gives 2.
    const uint32_t room = (size - kReplyTableOffset) / kPageEntrySize;
    const uint32_t stated = StatedCount(table);
    return stated < room ? stated : room;
}

uint32_t ReplyPageTable::MarkAbsent(uint8_t* table, uint32_t entries, std::vector<uint32_t>* pageIds)
{
    if (pageIds)
        pageIds->resize(entries);
    uint32_t flagged = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* entry = table + kReplyTableOffset + i * kPageEntrySize;
        // Only bytes 0-3 are overwritten; the page id in bytes 4-7 and the flag in byte 8 are kept
        // and read below.
        std::memset(entry, 0xFF, 4);
        if (pageIds)
            (*pageIds)[i] = uint32_t(entry[4]) | uint32_t(entry[5]) << 8 | uint32_t(entry[6]) << 16 |
                            uint32_t(entry[7]) << 24;
        if (entry[8] == 1)
            ++flagged;
    }
    return flagged;
}
