#include "MagFileSummary.h"

#include "CVOString.h"
#include "DataFolders.h"
#include "KVCoverRecord.h"
#include "KVFileReader.h"
#include "KVImage.h"
#include "KVMagHeader.h"
#include "KVPageTable.h"
#include "StringHelpers.h"

#include <algorithm>
#include <vector>

namespace {

// Header text index into out, cut to capacity (units, terminator included); empty when it
// does not lie within the file.
void CopyHeaderText(KVFileReader& file, const KVMagHeader& header, int index, char16_t* out, uint32_t capacity)
{
    if (!out || capacity == 0)
        return;
    CVOString text;
    header.ReadText(file, index, &text);
    const uint32_t n = text.GetLength() < capacity - 1 ? text.GetLength() : capacity - 1;
    std::copy(text.GetBuffer(), text.GetBuffer() + n, out);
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
    KVFileReader file;
    if (!path || !file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    KVMagHeader header;
    const int isMagazine = header.Read(file);
    if (magazineId)
        *magazineId = header.magazineId;
    // The cover is the first page: the record offset of the table's first entry, wherever
    // the header puts the table.
    KVPageTable table;
    if (isMagazine)
        table.Read(file, header);
    const KVPageEntry* first = table.GetEntry(0);
    if (!first || first->recordOffset == 0 || !first->IsPresent())
        return 0;
    const uint32_t coverAt = first->recordOffset;
    CopyHeaderText(file, header, 0, title, titleCapacity);
    CopyHeaderText(file, header, 1, subtitle, subtitleCapacity);
    // The cover record is read only as far as its block length says, and only when that lies
    // within the file; the picture is then found by the one cover rule.
    uint32_t block = 0;
    if (!file.Seek(int64_t(coverAt) + KVCoverRecord::kLengthAt, KVFile::kSeekBegin) || file.ReadDword(&block) != 4 ||
        block <= KVCoverRecord::kBlockPrefix)
        return 0;
    const uint64_t recordSize = uint64_t(KVCoverRecord::kPictureAt) + block - KVCoverRecord::kBlockPrefix;
    if (!file.Holds(coverAt, recordSize))
        return 0;
    std::vector<uint8_t> record(size_t(recordSize), 0);
    uint32_t length = 0;
    if (!file.ReadAt(coverAt, record.data(), uint32_t(recordSize)) ||
        !KVCoverRecord::LocatePicture(record.data(), uint32_t(recordSize), &length))
        return 0;
    const uint8_t* picture = record.data() + KVCoverRecord::kPictureAt;
    return cover && cover->LoadMemory(picture, length) ? 1 : 0;
}
