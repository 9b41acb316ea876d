// The blocks of a content page ("PAGE") after its header: description, area index and the
// "GODS"/"ADGD" entries.
#pragma once

#include "KVMagFormat.h"
#include "KVTextRef.h"
#include "Rect.h"

#include <cstdint>

class KVMemReader;

struct KVAreaIndexEntry {
    Rect rect;  // design coordinates
    uint32_t offset = 0;
};

struct KVGoodsEntry {
    uint16_t a = 0;
    uint16_t b = 0;
    uint32_t value = 0;
};

struct KVContentBlocks {
    int hasDescription = 0;
    uint32_t descriptionValue = 0;
    KVTextRef description;
    int hasAreaIndex = 0;
    uint16_t areaCount = 0;
    KVAreaIndexEntry areas[KVMagFormat::kMaxAreas];
    uint16_t goodsCount = 0;
    KVGoodsEntry goods[KVMagFormat::kMaxGoods];
    uint16_t adGoodsCount = 0;
    uint32_t adGoods[KVMagFormat::kMaxAdGoods] = {};

    // Walks the blocks from the reader's cursor (just after the record header and background).
    // 0 when a block runs past the record.
    int Walk(KVMemReader& record);
    // The advertisement value the page hands to the usage recorder: the first "ADGD" entry
    // when it is not 0, else the first "GODS" entry's two u16 as one u32 with its u32.
    int GetAdValue(uint32_t* value, uint32_t* extra) const;

private:
    int ReadDescription(KVMemReader& record);
    int ReadAreaIndex(KVMemReader& record);
    int ReadGoods(KVMemReader& record);
};
