/*
 * Fills one book-list record from the reply cursor, field by field, starting from a cleared
 * record.
 */
#include "BookListRecord.h"

#include "ReplyCursor.h"

int BookListRecord::Read(ReplyCursor& c, BookListRecord* out)
{
    *out = BookListRecord{};
    out->id = c.Dword();
    out->value = c.Byte();
    out->value2 = c.Word();
    c.WStringCut(out->title, kTitleUnits);
    c.Date(&out->first);
    c.Date(&out->second);
    return c.Ok();
}
