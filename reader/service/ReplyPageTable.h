// The page table at the head of a magazine reply: the page count and the header fields up to
// KVMagFormat::kReplyTableOffset, then 9-byte entries (record offset, page id, flag byte). The
// protocol, which checks the reply, and the file writer, which writes it, both take it through
// this one walk.
#pragma once

#include <cstdint>
#include <vector>

class ReplyPageTable {
public:
    // The page count the reply states.
    static uint16_t StatedCount(const uint8_t* table);
    // The entries the reply holds whole, at most its stated count; 0 when it is shorter than
    // its header.
    static uint32_t WholeEntries(const uint8_t* table, uint32_t size);
    // Sets the record offset of the first `entries` entries to "not yet downloaded" in place,
    // their page ids into pageIds when given. Answers how many of them are flagged (flag 1).
    static uint32_t MarkAbsent(uint8_t* table, uint32_t entries, std::vector<uint32_t>* pageIds = nullptr);
};
