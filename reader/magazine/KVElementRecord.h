// One element record of an area, parsed in place: its header and where its body lies.
#pragma once

#include "KVColor.h"
#include "KVMemReader.h"
#include "Rect.h"

#include <cstdint>

struct KVElementRecord {
    enum Type { kText = 0, kPicture = 1, kPicture2 = 2, kFill = 3, kEmpty = 4 };

    uint8_t type = 5;  // 5 until read
    uint8_t flag = 0;
    uint16_t value = 0;
    KVColor color;
    Rect rect;  // design coordinates
    uint32_t bodyTag = 0;
    const uint8_t* body = nullptr;  // none when the body length is 0 or for type 4
    uint32_t bodyLength = 0;
    uint16_t fillValue = 0;  // type 3

    // Parses the element record at offset (relative to the area record); the record and its
    // body must lie inside the area record. 0 when they do not.
    int Parse(const KVMemReader& area, uint32_t offset);
    // Type 0: the run list of the body (a run count, then the runs).
    KVMemReader BodyReader() const { return KVMemReader(body, bodyLength); }
};
