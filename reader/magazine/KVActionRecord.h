// One "ACTI" record of an action list, and the reading of a whole list.
#pragma once

#include "KVLinkArea.h"
#include "KVTextRef.h"

#include <cstdint>

class KVMemReader;

struct KVActionRecord {
    enum Kind { kLinkA = 1, kLinkB = 2, kText = 3, kValue = 4 };

    uint16_t number = 0;
    uint16_t kind = 0;
    int hasPayload = 0;
    KVLinkArea link;  // kinds 1 and 2
    KVTextRef text;   // kind 3
    uint32_t value = 0;  // kind 4

    // Reads an action list (u16 count, then the records) from a block body into out, at most
    // max records. Reading stops at the first record that is not "ACTI" or runs past the
    // block; the records read so far stay. Answers the number read.
    static uint32_t ReadList(KVMemReader body, KVActionRecord* out, uint32_t max);

private:
    int Parse(const uint8_t* record, uint32_t size);
};
