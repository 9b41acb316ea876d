// One entry of a magazine's page table (9 bytes in the file).
#pragma once

#include <cstdint>

struct KVPageEntry {
    uint32_t recordOffset = 0xFFFFFFFF;  // 0xFFFFFFFF: not downloaded yet
    uint32_t pageId = 0;
    uint8_t type = 0;  // 1 catalog, 2 content

    int IsPresent() const { return recordOffset != 0xFFFFFFFF; }
};
