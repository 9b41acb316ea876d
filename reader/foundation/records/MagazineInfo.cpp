/*
 * Rewrites one little-endian u32 inside the matching record of maginfo.dat, found by reading the
 * records in file order from the start. Both public calls share UpdateField and differ only in the
 * offset they pass.
 */
#include "MagazineInfo.h"

#include "DataFolders.h"
#include "KVFile.h"

namespace {

constexpr uint32_t kRecordSize = 288;
constexpr uint32_t kOpenedOffset = 132;
constexpr uint32_t kValueOffset = 140;

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int UpdateField(uint32_t magazineId, uint32_t offset, uint32_t value)
{
    char16_t path[kMaxPath];
    if (!DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserSystem, u"maginfo.dat", path) ||
        !path[0])
        return 0;
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingReadWrite, KVFile::kShareReadWrite))
        return 0;
    // A trailing partial record is never looked at: a 600-byte file gives 600 / 288 = 2 records.
    const uint32_t records = file.GetSize() / kRecordSize;
    uint8_t record[kRecordSize];
    for (uint32_t i = 0; i < records; ++i) {
        if (file.Read(record, kRecordSize) != kRecordSize)
            return 0;
        if (Le32(record) != magazineId)
            continue;
        // The value is stored low byte first, the same order Le32 reads.
        for (int b = 0; b < 4; ++b)
            record[offset + b] = uint8_t(value >> (8 * b));
        // After reading record i the file position is past it, so it seeks back to i x 288 to
        // overwrite that record in place; only the first record with the id is changed.
        if (!file.Seek(int32_t(i * kRecordSize), KVFile::kSeekBegin) || file.Write(record, kRecordSize) != kRecordSize)
            return 0;
        file.Flush();
        return 1;
    }
    return 0;
}

}  // namespace

int MarkMagazineOpened(uint32_t magazineId)
{
    return UpdateField(magazineId, kOpenedOffset, 1);
}

int StoreMagazineValue(uint32_t magazineId, uint32_t value)
{
    return UpdateField(magazineId, kValueOffset, value);
}
