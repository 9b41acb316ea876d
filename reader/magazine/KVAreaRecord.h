// One area record of a content page, parsed in place: its reading-order value, the offsets of
// its elements and its action block.
#pragma once

#include "KVMagFormat.h"
#include "KVMemReader.h"

#include <cstdint>

struct KVAreaRecord {
    const uint8_t* base = nullptr;  // the area record's first byte
    uint32_t size = 0;              // its length field + 8
    uint16_t order = 0;
    uint16_t storedElementCount = 0;
    uint16_t elementCount = 0;  // cut to 16 and to the offsets the record holds
    uint32_t elementOffsets[KVMagFormat::kMaxElements] = {};  // relative to the area record
    int hasActions = 0;
    const uint8_t* actionBody = nullptr;  // the action list of the ACT-0 block
    uint32_t actionLength = 0;

    // Parses the area record at offset (relative to the page record). 0 when its tag and
    // length do not fit the page record.
    int Parse(const KVMemReader& record, uint32_t offset);
    KVMemReader Reader() const { return KVMemReader(base, size); }
    KVMemReader ActionReader() const { return KVMemReader(actionBody, actionLength); }
};
