// The 76-byte list style of a catalog page ("CTYP").
#pragma once

#include "KVColor.h"
#include "Rect.h"

#include <cstdint>

class KVMemReader;

struct KVCatalogFont {
    KVColor color;
    uint8_t size = 0;
    uint8_t style = 0;
};

struct KVCatalogStyle {
    Rect list;  // design coordinates
    uint16_t leftMargin = 0;
    uint16_t topMargin = 0;
    KVColor lineColors[2];  // the first draws the row lines
    uint16_t rowHeight = 0;
    KVColor colors[2];
    uint32_t value30 = 0;
    KVCatalogFont fonts[6];
    KVColor color70;
    uint8_t value74 = 0;
    uint8_t value75 = 0;

    // Reads the 76 bytes at the cursor; 0 when they are not all there.
    int Parse(KVMemReader& r);
};
