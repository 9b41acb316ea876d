/*
 * Walks the optional blocks after a content page's header in a fixed order: description, area
 * index, goods, then ad goods. Each block is taken only when the next tag matches, so an absent
 * block is skipped and the later ones are still found. Every count is cut to both the block length
 * and its fixed array size. GetAdValue then chooses between the two goods arrays.
 */
#include "KVContentBlocks.h"

#include "KVBlock.h"
#include "KVMemReader.h"

using namespace KVMagFormat;

namespace {
uint32_t EntriesIn(uint32_t bytes, uint32_t entrySize, uint32_t limit)
{
    // For example, 30 bytes of 8-byte entries give 3, and never more than limit.
    const uint32_t n = bytes / entrySize;
    return n < limit ? n : limit;
}

// Reads a block when its tag is the wanted one; otherwise puts the cursor back and answers -1
// (absent). 0 when the wanted block runs past the record.
int ReadWanted(KVMemReader& record, uint32_t tag, KVBlock* block)
{
    // Only a block with the wanted tag can end the walk; any other block is rewound and reported
    // absent.
    const int whole = block->Read(record);
    if (block->tag != tag) {
        block->Rewind(record);
        return -1;
    }
    return whole;
}
}  // namespace

int KVContentBlocks::Walk(KVMemReader& record)
{
    *this = KVContentBlocks{};
    // The && chain stops at the first block that runs past the record; fields read before it keep
    // their values.
    return ReadDescription(record) && ReadAreaIndex(record) && ReadGoods(record);
}

int KVContentBlocks::ReadDescription(KVMemReader& record)
{
    KVBlock block;
    const int found = ReadWanted(record, kTagDescription, &block);
    // An absent block (-1) counts as success so the walk goes on; 0 fails it.
    if (found <= 0)
        return found < 0;
    hasDescription = 1;
    KVMemReader body = block.BodyReader(record);
    body.ReadDword(&descriptionValue);
    ReadSizedText(body, &description);
    block.SkipTo(record);
    return 1;
}

int KVContentBlocks::ReadAreaIndex(KVMemReader& record)
{
    KVBlock block;
    const int found = ReadWanted(record, kTagAreaIndex, &block);
    if (found <= 0)
        return found < 0;
    hasAreaIndex = 1;
    KVMemReader body = block.BodyReader(record);
    uint16_t claimed = 0;
    body.ReadWord(&claimed);
    // The count's two bytes are not part of the entries; a block shorter than 2 bytes gives room
    // 0.
    const uint32_t room = EntriesIn(block.length >= 2 ? block.length - 2 : 0, kAreaEntrySize, kMaxAreas);
    areaCount = uint16_t(claimed < room ? claimed : room);
    for (uint16_t i = 0; i < areaCount; ++i) {
        body.ReadRect(&areas[i].rect);
        body.ReadDword(&areas[i].offset);
    }
    // What follows the index is read right after it, wherever the area records lie.
    block.SkipTo(record);
    return 1;
}

int KVContentBlocks::ReadGoods(KVMemReader& record)
{
    KVBlock block;
    int found = ReadWanted(record, kTagGoods, &block);
    // A failed goods block stops the walk before the ad goods are looked for.
    if (found == 0)
        return 0;
    if (found > 0) {
        KVMemReader body = block.BodyReader(record);
        goodsCount = uint16_t(EntriesIn(block.length, 8, kMaxGoods));
        for (uint16_t i = 0; i < goodsCount; ++i) {
            body.ReadWord(&goods[i].a);
            body.ReadWord(&goods[i].b);
            body.ReadDword(&goods[i].value);
        }
        block.SkipTo(record);
    }
    found = ReadWanted(record, kTagAdGoods, &block);
    if (found == 0)
        return 0;
    if (found > 0) {
        KVMemReader body = block.BodyReader(record);
        adGoodsCount = uint16_t(EntriesIn(block.length, 4, kMaxAdGoods));
        for (uint16_t i = 0; i < adGoodsCount; ++i)
            body.ReadDword(&adGoods[i]);
        block.SkipTo(record);
    }
    return 1;
}

int KVContentBlocks::GetAdValue(uint32_t* value, uint32_t* extra) const
{
    *value = *extra = 0;
    // An ad goods entry of 0 falls through to the first goods entry.
    if (adGoodsCount > 0 && adGoods[0] != 0) {
        *value = adGoods[0];
        return 1;
    }
    if (goodsCount == 0)
        return 0;
    *value = uint32_t(goods[0].a) | uint32_t(goods[0].b) << 16;
    *extra = goods[0].value;
    return 1;
}
