/*
 * Parses one catalog item record in place. Parse reads the block header at the given offset, then
 * the column id when the page has columns, a count of target ids cut to the bytes left, and up to
 * three tagged texts. GetTarget later decodes one target from the packed ids, so the record's
 * buffer must outlive the struct.
 */
#include "KVCatalogItemRecord.h"

#include "KVBlock.h"
#include "KVMagFormat.h"
#include "KVMemReader.h"

using namespace KVMagFormat;

int KVCatalogItemRecord::Parse(const KVMemReader& record, uint32_t offset, int hasColumns)
{
    *this = KVCatalogItemRecord{};
    KVMemReader outer(record.GetBase(), record.GetSize());
    outer.Seek(int32_t(offset), KVMemReader::kFromStart);
    KVBlock block;
    if (offset > record.GetSize() || !block.Read(outer))
        return 0;
    KVMemReader item(record.GetBase() + offset, block.length + 8);
    item.Seek(8, KVMemReader::kFromStart);
    if (hasColumns)
        item.ReadDword(&columnId);
    uint32_t claimed = 0;
    if (!item.ReadDword(&claimed) || claimed == 0)
        return 1;
    // Room counts the whole u32 left after the count. For example, with no columns and a block
    // length of 16, the reader spans 24 bytes and the count ends at 12, so at most (24 - 12) / 4 =
    // 3 targets.
    const uint32_t room = uint32_t(item.GetSize() - uint64_t(item.GetOffset())) / 4;
    targetCount = claimed < room ? claimed : room;
    targets = item.GetCursor();
    item.Seek(int32_t(targetCount * 4), KVMemReader::kFromCursor);

    for (int i = hasColumns ? 1 : 0; i < 3; ++i) {
        uint32_t textOffset = 0;
        if (item.ReadDword(&textOffset))
            ReadTaggedText(item, textOffset, kTagText, &texts[i]);
    }
    return 1;
}

uint32_t KVCatalogItemRecord::GetTarget(uint32_t i) const
{
    if (i >= targetCount)
        return 0;
    const uint8_t* p = targets + 4 * i;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
