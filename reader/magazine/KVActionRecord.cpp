/*
 * Parses an action list: a 16-bit count, then tagged blocks, each parsed into one record by its
 * kind.
 */
#include "KVActionRecord.h"

#include "KVBlock.h"
#include "KVMagFormat.h"
#include "KVMemReader.h"

using namespace KVMagFormat;

uint32_t KVActionRecord::ReadList(KVMemReader body, KVActionRecord* out, uint32_t max)
{
    uint16_t count = 0;
    if (!body.ReadWord(&count))
        return 0;
    uint32_t n = 0;
    while (n < count && n < max) {
        KVBlock block;
        if (!block.Read(body) || block.tag != kTagAction)
            break;
        // Each record sees only its block's body; SkipTo then moves the list reader to the end of
        // the block, whatever the record consumed.
        out[n].Parse(body.GetBase() + block.body, block.length);
        ++n;
        block.SkipTo(body);
    }
    return n;
}

int KVActionRecord::Parse(const uint8_t* record, uint32_t size)
{
    *this = KVActionRecord{};
    KVMemReader r(record, size);
    // A record of length 0 carries nothing, whatever its kind.
    if (!r.ReadWord(&number) || !r.ReadWord(&kind))
        return 1;
    switch (kind) {
    case kLinkA:
    case kLinkB:
        hasPayload = link.Parse(r);
        break;
    case kText:
        // The text is not copied: it points into the record just past the number and kind, and an
        // odd trailing byte is dropped from the unit count.
        text.bytes = record + 4;
        text.units = (size - 4) / 2;
        hasPayload = 1;
        break;
    case kValue:
        hasPayload = r.ReadDword(&value);
        break;
    default:
        break;
    }
    return 1;
}
