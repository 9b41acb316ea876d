// The 23-byte link area of an action of kind 1 or 2: where an area's selection frame or opened
// box is drawn and in which colours.
#pragma once

#include "KVColor.h"
#include "Rect.h"

#include <cstdint>

class KVMemReader;

struct KVLinkArea {
    Rect rect;                // design coordinates
    int wholeArea = 0;        // the stored rectangle had a zero field: the whole area is meant
    uint8_t value8 = 0;
    KVColor colors[3];
    uint16_t value = 0;       // raised as the reader rule says

    int Parse(KVMemReader& r);
    // 0 reads as 240, a value whose low byte is below 178 as 178.
    static uint16_t AdjustValue(uint16_t stored);
};
