#include "KVFileReader.h"

namespace {
constexpr uint64_t kMaxSeek = 0x7FFFFFFF;  // the file's seek takes a signed 32-bit offset
}

int KVFileReader::ReadAt(uint64_t offset, void* out, uint32_t n)
{
    if (!IsOpen() || !Holds(offset, n) || offset > kMaxSeek)
        return 0;
    if (n == 0)
        return 1;
    return Seek(int32_t(offset), kSeekBegin) && Read(out, n) == n;
}

uint64_t KVFileReader::GetSize()
{
    return IsOpen() ? KVFile::GetSize() : 0;
}
