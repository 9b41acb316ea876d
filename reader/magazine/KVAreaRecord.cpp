/*
 * Parses one area record of a page record in place. The record is a tagged block holding the order
 * and stored element count words at bytes 8 and 10, then element offsets from byte 12, then an
 * optional action block after all the stored offsets. Every pointer set here points into the page
 * record's buffer.
 */
#include "KVAreaRecord.h"

#include "KVBlock.h"

using namespace KVMagFormat;

int KVAreaRecord::Parse(const KVMemReader& record, uint32_t offset)
{
    *this = KVAreaRecord{};
    if (offset > record.GetSize())
        return 0;
    KVMemReader outer(record.GetBase(), record.GetSize());
    outer.Seek(int32_t(offset), KVMemReader::kFromStart);
    KVBlock block;
    if (!block.Read(outer))
        return 0;
    base = record.GetBase() + offset;
    size = block.length + 8;
    KVMemReader area = Reader();
    area.Seek(8, KVMemReader::kFromStart);
    area.ReadWord(&order);
    area.ReadWord(&storedElementCount);
    // Element offsets begin at byte 12 and take four bytes each, so a record of size 20 holds at
    // most 2 of them, whatever count it stores.
    const uint32_t room = size >= 12 ? (size - 12) / 4 : 0;
    uint32_t n = storedElementCount < kMaxElements ? storedElementCount : kMaxElements;
    elementCount = uint16_t(n < room ? n : room);
    for (uint16_t i = 0; i < elementCount; ++i)
        area.ReadDword(&elementOffsets[i]);

    // The action block follows the offsets the record stores, however many are used.
    area.Seek(int32_t(12 + 4 * uint32_t(storedElementCount)), KVMemReader::kFromStart);
    KVBlock actions;
    if (actions.Read(area) && actions.tag == kTagActionBlock) {
        hasActions = 1;
        actionBody = base + actions.body;
        actionLength = actions.length;
    }
    return 1;
}
