// The four record lists the worker fills and the screens read (catalog, prices, cached
// categories, downloaded magazines). They live below every library that touches them;
// the event router hands them out under their usual names.
#pragma once

#include "LockedPtrList.h"

#include <memory>

class SharedLists {
public:
    enum ListIndex {
        kListCatalog = 1,     // magazine catalog records
        kListPrices = 2,      // price records
        kListCategories = 3,  // cached category list
        kListDownloads = 4,   // downloaded-magazine records
    };

    static SharedLists& Instance();
    // Tests: fresh, empty lists on the next Instance.
    static void ResetForTests();

    // Lists 1-4; NULL for any other index.
    LockedPtrList* GetList(int index);

private:
    SharedLists();
    std::unique_ptr<LockedPtrList> m_lists[4];
};
