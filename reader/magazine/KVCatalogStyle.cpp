/*
 * Fills a catalog list style from 76 bytes at the reader's cursor. The whole size is checked
 * first, so the field reads after it can rely on the bytes being there.
 */
#include "KVCatalogStyle.h"

#include "KVMagFormat.h"
#include "KVMemReader.h"

int KVCatalogStyle::Parse(KVMemReader& r)
{
    *this = KVCatalogStyle{};
    const int64_t at = r.GetOffset();
    if (at < 0 || uint64_t(at) + KVMagFormat::kStyleSize > r.GetSize())
        return 0;
    r.ReadRect(&list);
    r.ReadWord(&leftMargin);
    r.ReadWord(&topMargin);
    ReadColor(r, &lineColors[0]);
    ReadColor(r, &lineColors[1]);
    r.ReadWord(&rowHeight);
    ReadColor(r, &colors[0]);
    ReadColor(r, &colors[1]);
    r.ReadDword(&value30);
    for (KVCatalogFont& f : fonts) {
        ReadColor(r, &f.color);
        r.ReadByte(&f.size);
        r.ReadByte(&f.style);
    }
    ReadColor(r, &color70);
    r.ReadByte(&value74);
    r.ReadByte(&value75);
    return 1;
}
