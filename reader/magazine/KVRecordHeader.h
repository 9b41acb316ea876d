// The common start of a page record held in memory: tag, length, page id, the kept u32, the
// type byte and the optional "BLAC" background picture.
#pragma once

#include "KVMemReader.h"

#include <cstdint>

struct KVRecordHeader {
    uint32_t tag = 0;
    uint32_t length = 0;
    uint32_t pageId = 0;
    uint32_t value12 = 0;
    uint8_t type = 0;
    const uint8_t* background = nullptr;  // PNG or JPEG bytes inside the record, or none
    uint32_t backgroundLength = 0;

    // Reads from the record's first byte, narrows the reader to the record (length + 8) and
    // leaves it after the header and the background block. 0 when the record is shorter than
    // its header, its length runs past the buffer, or the background block does.
    int Parse(KVMemReader& record);
};
