// One catalog item record, parsed in place inside its page record.
#pragma once

#include "KVTextRef.h"

#include <cstdint>

class KVMemReader;

struct KVCatalogItemRecord {
    uint32_t columnId = 0xFFFFFFFF;  // read only on pages with columns
    uint32_t targetCount = 0;        // cut to the ids the item record holds
    const uint8_t* targets = nullptr;
    KVTextRef texts[3];  // text 1 is read only on pages without columns

    // Parses the item record at offset (relative to the page record); its texts' offsets are
    // relative to the item record, and everything must lie inside it. 0 when the record's own
    // tag and length do not fit the page record.
    int Parse(const KVMemReader& record, uint32_t offset, int hasColumns);
    uint32_t GetTarget(uint32_t i) const;
};
