// The four shared lists the service client fills and the screens read: 1 the catalog list
// (catalog records, or book-list records while a book list is loaded), 2 the price records,
// 3 the category records, 4 the download list (LoadListRecord). The lists live here until
// the application's event router owns them; it can then hand its own lists in with Attach.
#pragma once

#include "LockedPtrList.h"

class ClientLists {
public:
    enum Which { kCatalog = 1, kPrices = 2, kCategories = 3, kDownloads = 4 };

    // The list of that number (an unknown number gives the catalog list).
    static LockedPtrList& Get(int which);
    static LockedPtrList& Catalog() { return Get(kCatalog); }
    static LockedPtrList& Prices() { return Get(kPrices); }
    static LockedPtrList& Categories() { return Get(kCategories); }
    static LockedPtrList& Downloads() { return Get(kDownloads); }

    // Uses these four lists from now on (NULL ones keep the built-in list).
    static void Attach(LockedPtrList* catalog, LockedPtrList* prices, LockedPtrList* categories,
                       LockedPtrList* downloads);
    // Tests: back to the built-in lists, all emptied.
    static void ResetForTests();
};
