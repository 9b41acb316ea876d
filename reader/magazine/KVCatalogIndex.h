// One entry of a magazine's catalog index: a column of a catalog page with its items. The
// texts lie in the magazine's string pool, so they outlive the catalog page they came from.
#pragma once

#include <cstdint>

struct KVCatalogIndexItem {
    uint16_t targetCount = 0;
    uint32_t* targets = nullptr;  // owned by the magazine's index
    uint32_t nameUnits = 0;
    const char16_t* name = nullptr;  // none when the item has no name
};

struct KVCatalogIndexEntry {
    uint32_t titleUnits = 0;
    const char16_t* title = nullptr;
    uint16_t itemCount = 0;
    KVCatalogIndexItem* items = nullptr;  // owned by the magazine's index
    int filled = 0;

    // Frees what the entry owns and empties it.
    void Clear();
};
