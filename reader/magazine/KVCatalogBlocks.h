// The blocks of a catalog page ("CONT") after its header: list style, columns and item index.
#pragma once

#include "KVCatalogStyle.h"
#include "KVMagFormat.h"
#include "KVTextRef.h"

#include <cstdint>

class KVMemReader;

struct KVColumnEntry {
    uint32_t id = 0xFFFFFFFF;
    uint16_t itemCount = 0;
    KVTextRef title;
};

struct KVCatalogBlocks {
    int hasStyle = 0;
    KVCatalogStyle style;
    int hasColumns = 0;  // a "COLM" block was there, even with no columns in it
    uint16_t columnCount = 0;
    KVColumnEntry columns[KVMagFormat::kMaxColumns];
    uint16_t itemCount = 0;
    uint32_t itemOffsets[KVMagFormat::kMaxItems] = {};

    // Walks the blocks from the reader's cursor (just after the record header and background).
    // Counts are cut to the limits and to the entries their blocks hold. 0 when a block runs
    // past the record.
    int Walk(KVMemReader& record);

private:
    void ReadColumns(const KVMemReader& record, KVMemReader body);
    void ReadItemIndex(KVMemReader body);
};
