#include "CategoryRecord.h"

#include "ReplyCursor.h"

int CategoryRecord::Read(ReplyCursor& c, CategoryRecord* out)
{
    *out = CategoryRecord{};
    out->value = c.Byte();
    c.WStringCut(out->name, kNameUnits);
    const uint8_t count = c.Byte();
    // Every sub-item is read, so the next category starts where it should; only the first
    // ones are kept.
    for (uint32_t i = 0; i < count && c.Ok(); ++i) {
        CategoryItem dropped;
        CategoryItem& item = i < kKeptItems ? out->items[i] : dropped;
        item.id = c.Word();
        c.WStringCut(item.name, kNameUnits);
    }
    out->itemCount = uint8_t(count < kKeptItems ? count : kKeptItems);
    return c.Ok();
}
