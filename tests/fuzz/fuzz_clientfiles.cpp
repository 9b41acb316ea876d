// Any bytes as the service client's record files ("LoadList.dat", "PriceList.dat") and as
// every cached list reply (lists, lists by id, categories, book lists).
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "ClientRecordFile.h"
#include "KVCachedLists.h"
#include "KVCoverRecord.h"
#include "LoadListRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    for (int kind : {ClientRecordFile::kLoadList, ClientRecordFile::kPriceList}) {
        LockedPtrList list;
        ClientRecordFile::LoadFromBytes(data, uint32_t(size), list, kind);
        if (kind == ClientRecordFile::kLoadList)
            for (uint16_t i = 0; i < list.GetCount(); ++i) {
                const auto* r = static_cast<const LoadListRecord*>(list.GetAt(i));
                volatile char16_t last = r->title[LoadListRecord::kTextUnits - 1];
                (void)last;
            }
        ClientRecordFile::ListContainsId(list, 1, kind);
        list.RemoveAll();  // the list hands its records back only through RemoveAll
    }
    for (int shape : {KVCachedLists::kShapeList, KVCachedLists::kShapeById, KVCachedLists::kShapeCategories,
                      KVCachedLists::kShapeBooks}) {
        KVCachedLists::ParseCachedBody(shape, data, uint32_t(size));
        LockedPtrList& catalog = ClientLists::Catalog();
        for (uint16_t i = 0; i < catalog.GetCount(); ++i)
            if (const CatalogRecord* r = CatalogRecord::From(catalog.GetAt(i)))
                r->FindIssue(1);
    }
    ClientLists::ResetForTests();
    uint32_t length = 0;
    KVCoverRecord::LocatePicture(data, uint32_t(size), &length);
    return 0;
}
