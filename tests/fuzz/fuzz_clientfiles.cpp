// Any bytes as the service client's record files: "LoadList.dat" and "PriceList.dat".
#include "ClientRecordFile.h"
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
        ClientRecordFile::ListContainsId(list, 1);
        list.RemoveAll();  // the list hands its records back only through RemoveAll
    }
    return 0;
}
