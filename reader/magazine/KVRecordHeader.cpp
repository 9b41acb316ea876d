#include "KVRecordHeader.h"

#include "KVBlock.h"
#include "KVMagFormat.h"

using namespace KVMagFormat;

int KVRecordHeader::Parse(KVMemReader& record)
{
    *this = KVRecordHeader{};
    record.Seek(0, KVMemReader::kFromStart);
    if (!record.ReadDword(&tag) || !record.ReadDword(&length) || uint64_t(length) + 8 > record.GetSize())
        return 0;
    // From here on every block is checked against the record, not the buffer holding it.
    record.SetBuffer(record.GetBase(), length + 8);
    record.Seek(8, KVMemReader::kFromStart);
    if (!record.ReadDword(&pageId) || !record.ReadDword(&value12) || !record.ReadByte(&type))
        return 0;

    KVBlock block;
    const int whole = block.Read(record);
    if (block.tag != kTagBackground) {
        // No background: the tag bytes belong to the next block.
        record.Seek(kRecordHeaderSize, KVMemReader::kFromStart);
        return 1;
    }
    if (!whole)
        return 0;
    if (block.length >= 5) {
        background = record.GetBase() + block.body + 4;
        backgroundLength = block.length - 4;
    }
    block.SkipTo(record);
    return 1;
}
