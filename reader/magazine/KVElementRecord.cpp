/*
 * Parses one element record in place. A block is read at the offset, a reader bounded to that
 * block takes the header fields, and a nested body block gives the body pointer and, for fills,
 * the fill value.
 */
#include "KVElementRecord.h"

#include "KVBlock.h"

int KVElementRecord::Parse(const KVMemReader& area, uint32_t offset)
{
    *this = KVElementRecord{};
    if (offset > area.GetSize())
        return 0;
    KVMemReader outer(area.GetBase(), area.GetSize());
    outer.Seek(int32_t(offset), KVMemReader::kFromStart);
    KVBlock block;
    if (!block.Read(outer))
        return 0;
    // The element reader spans the block's length plus its 8 header bytes, which are skipped next.
    KVMemReader element(area.GetBase() + offset, block.length + 8);
    element.Seek(8, KVMemReader::kFromStart);
    if (!element.ReadByte(&type)) {
        type = 5;
        return 0;
    }
    uint8_t rawFlag = 0;
    element.ReadByte(&rawFlag);
    flag = rawFlag != 0;
    element.ReadWord(&value);
    ReadColor(element, &color);
    element.ReadRect(&rect);
    if (type == kEmpty)
        return 1;

    KVBlock bodyBlock;
    const int whole = bodyBlock.Read(element);
    bodyTag = bodyBlock.tag;
    // A body block that does not fit whole is accepted only when its length is 0.
    if (!whole)
        return bodyBlock.length == 0;
    if (bodyBlock.length == 0)
        return 1;
    body = element.GetBase() + bodyBlock.body;
    bodyLength = bodyBlock.length;
    if (type == kFill) {
        KVMemReader r = BodyReader();
        r.ReadWord(&fillValue);
    }
    return 1;
}
