#include "MagFileSummary.h"

#include "DataFolders.h"
#include "KVCoverRecord.h"
#include "KVFile.h"
#include "KVImage.h"
#include "KVMagFormat.h"
#include "StringHelpers.h"

#include <vector>

namespace {

constexpr uint32_t kIdOffset = KVMagFormat::kOffMagazineId;
constexpr uint32_t kTitleOffset = KVMagFormat::kOffTextOffsets;
constexpr uint32_t kSubtitleOffset = KVMagFormat::kOffTextOffsets + 4;
// The cover is the first page: the record offset of the table's first entry.
constexpr uint32_t kCoverOffset = KVMagFormat::kTableOffset;

// Reads n bytes at offset; false when any of them lies outside the file.
bool ReadAt(KVFile& file, uint32_t offset, void* out, uint32_t n)
{
    const uint64_t size = file.GetSize();
    if (uint64_t(offset) + n > size || offset > 0x7FFFFFFFu || !file.Seek(int32_t(offset), KVFile::kSeekBegin))
        return false;
    return file.Read(out, n) == n;
}

bool ReadU32(KVFile& file, uint32_t offset, uint32_t* out)
{
    uint8_t b[4];
    if (!ReadAt(file, offset, b, 4))
        return false;
    *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

// A counted text (u16 count, then UTF-16 units), cut to capacity; empty when it does not
// lie within the file.
void ReadCountedText(KVFile& file, uint32_t offset, char16_t* out, uint32_t capacity)
{
    if (!out || capacity == 0)
        return;
    out[0] = 0;
    uint8_t b[2];
    if (!ReadAt(file, offset, b, 2))
        return;
    const uint32_t count = uint32_t(b[0]) | uint32_t(b[1]) << 8;
    std::vector<uint8_t> bytes(count * 2);
    if (count && !ReadAt(file, offset + 2, bytes.data(), count * 2))
        return;
    const uint32_t n = count < capacity - 1 ? count : capacity - 1;
    for (uint32_t i = 0; i < n; ++i)
        out[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    out[n] = 0;
}

}  // namespace

int BuildPicturePath(uint32_t id, char16_t* out)
{
    char16_t name[24];
    UIntToWStr(id, name, 10);
    WStrAppend(name, u".jpg");
    return DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindPic, name, out);
}

int ReadMagFileSummary(const char16_t* path, KVImage* cover, char16_t* title, uint32_t titleCapacity,
                       char16_t* subtitle, uint32_t subtitleCapacity, uint32_t* magazineId)
{
    KVFile file;
    if (!path || !file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    uint32_t id = 0, titleAt = 0, subtitleAt = 0, coverAt = 0;
    ReadU32(file, kIdOffset, &id);
    if (magazineId)
        *magazineId = id;
    if (!ReadU32(file, kTitleOffset, &titleAt) || !ReadU32(file, kSubtitleOffset, &subtitleAt) ||
        !ReadU32(file, kCoverOffset, &coverAt) || coverAt == 0 || coverAt == 0xFFFFFFFFu)
        return 0;
    ReadCountedText(file, titleAt, title, titleCapacity);
    ReadCountedText(file, subtitleAt, subtitle, subtitleCapacity);
    // The cover record is read only as far as its block length says, and only when that lies
    // within the file; the picture is then found by the one cover rule.
    uint32_t block = 0;
    if (!ReadU32(file, coverAt + KVCoverRecord::kLengthAt, &block) || block <= KVCoverRecord::kBlockPrefix)
        return 0;
    const uint64_t recordSize = uint64_t(KVCoverRecord::kPictureAt) + block - KVCoverRecord::kBlockPrefix;
    if (uint64_t(coverAt) + recordSize > file.GetSize())
        return 0;
    std::vector<uint8_t> record(size_t(recordSize), 0);
    uint32_t length = 0;
    if (!ReadAt(file, coverAt, record.data(), uint32_t(recordSize)) ||
        !KVCoverRecord::LocatePicture(record.data(), uint32_t(recordSize), &length))
        return 0;
    const uint8_t* picture = record.data() + KVCoverRecord::kPictureAt;
    return cover && cover->LoadMemory(picture, length) ? 1 : 0;
}
