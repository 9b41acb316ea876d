/*
 * Walks a catalog record's blocks in a fixed order: an optional style block, then a columns block,
 * then an item-index block, each used only when its tag matches. Counts read from block bodies are
 * cut so that later loops stay inside the body and the fixed arrays.
 */
#include "KVCatalogBlocks.h"

#include "KVBlock.h"
#include "KVMemReader.h"

using namespace KVMagFormat;

namespace {
// Entries a count claims, cut to the limit and to the entries the remaining bytes hold.
uint16_t BoundCount(uint32_t claimed, uint32_t limit, uint32_t remaining, uint32_t entrySize)
{
    uint32_t n = claimed < limit ? claimed : limit;
    // Example: with claimed 50, limit 32, 40 bytes left and entries of 10 bytes, n becomes 32 and
    // then 4.
    if (n > remaining / entrySize)
        n = remaining / entrySize;
    return uint16_t(n);
}

uint32_t Left(const KVMemReader& r)
{
    return uint32_t(r.GetSize() - uint64_t(r.GetOffset()));
}
}  // namespace

int KVCatalogBlocks::Walk(KVMemReader& record)
{
    *this = KVCatalogBlocks{};
    KVBlock block;
    if (block.Read(record) && block.tag == kTagStyle) {
        if (block.length != 0) {
            KVMemReader body = block.BodyReader(record);
            hasStyle = style.Parse(body);
        }
        block.SkipTo(record);
    } else if (block.tag == kTagStyle) {
        return 0;
    } else {
        block.Rewind(record);
    }

    if (!block.Read(record))
        return block.tag == 0 && block.length == 0 ? 1 : 0;
    if (block.tag == kTagColumns) {
        hasColumns = 1;
        if (block.length != 0)
            ReadColumns(record, block.BodyReader(record));
    }
    // Unless the block just read is already a usable item index on a page without columns, the
    // next block is read, since on pages with columns the item index follows the columns block.
    if (!(block.tag == kTagItemIndex && block.length != 0 && !hasColumns)) {
        block.SkipTo(record);
        if (!block.Read(record))
            return block.tag == 0 && block.length == 0 ? 1 : 0;
    }
    if (block.tag == kTagItemIndex && block.length != 0)
        ReadItemIndex(block.BodyReader(record));
    block.SkipTo(record);
    return 1;
}

void KVCatalogBlocks::ReadColumns(const KVMemReader& record, KVMemReader body)
{
    uint16_t claimed = 0;
    body.ReadWord(&claimed);
    columnCount = BoundCount(claimed, kMaxColumns, Left(body), kColumnEntrySize);
    for (uint16_t i = 0; i < columnCount; ++i) {
        KVColumnEntry& c = columns[i];
        uint32_t titleOffset = 0;
        body.ReadDword(&c.id);
        body.ReadWord(&c.itemCount);
        body.ReadDword(&titleOffset);
        ReadTaggedText(record, titleOffset, 0, &c.title);
    }
}

void KVCatalogBlocks::ReadItemIndex(KVMemReader body)
{
    uint16_t claimed = 0;
    body.ReadWord(&claimed);
    itemCount = BoundCount(claimed, kMaxItems, Left(body), 4);
    for (uint16_t i = 0; i < itemCount; ++i)
        body.ReadDword(&itemOffsets[i]);
}
