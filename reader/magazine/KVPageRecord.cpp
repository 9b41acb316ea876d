/*
 * Checks one page record in the file and then reads it. Locate takes the record's tag, length and
 * type byte and keeps its offset and whole size. Load copies exactly that many bytes into a
 * caller's buffer, so it needs a successful Locate first.
 */
#include "KVPageRecord.h"

#include "KVFileReader.h"
#include "KVMagFormat.h"

using namespace KVMagFormat;

int KVPageRecord::Locate(KVFileReader& source, uint64_t recordOffset)
{
    *this = KVPageRecord{};
    uint32_t length = 0;
    if (!source.Seek(int64_t(recordOffset), KVFile::kSeekBegin) || source.ReadDword(&tag) != 4 ||
        (tag != kTagPage && tag != kTagCatalog) || source.ReadDword(&length) != 4 || length == 0)
        return 0;
    // The whole record must be there, and its size must fit the 32-bit record buffers.
    if (uint64_t(length) + 8 > 0xFFFFFFFFu || !source.Holds(recordOffset, uint64_t(length) + 8))
        return 0;
    if (!source.Seek(int64_t(recordOffset) + kRecordTypeAt, KVFile::kSeekBegin) || source.ReadByte(&type) != 1)
        return 0;
    offset = recordOffset;
    size = length + 8;
    return 1;
}

int KVPageRecord::Load(KVFileReader& source, uint8_t* buffer, uint32_t capacity) const
{
    // size stays 0 until Locate succeeds, so a record that was never located, or failed its
    // checks, is never read.
    if (size == 0 || capacity < size)
        return 0;
    return source.ReadAt(offset, buffer, size);
}
