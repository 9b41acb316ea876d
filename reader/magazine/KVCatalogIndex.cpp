/*
 * Frees an entry's per-item targets and its items, then resets the entry.
 */
#include "KVCatalogIndex.h"

void KVCatalogIndexEntry::Clear()
{
    for (uint16_t i = 0; items && i < itemCount; ++i)
        delete[] items[i].targets;
    delete[] items;
    *this = KVCatalogIndexEntry{};
}
