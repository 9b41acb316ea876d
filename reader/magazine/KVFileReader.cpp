#include "KVFileReader.h"

namespace {
constexpr uint64_t kMaxSeek = 0x7FFFFFFF;  // the file's seek takes a signed 32-bit offset
}

uint32_t KVFileReader::ReadByte(uint8_t* out)
{
    uint8_t b = 0;
    const uint32_t got = Read(&b, 1);
    if (got == 1)
        *out = b;
    return got;
}

uint32_t KVFileReader::ReadWord(uint16_t* out)
{
    uint8_t b[2];
    const uint32_t got = Read(b, 2);
    if (got == 2)
        *out = uint16_t(b[0] | b[1] << 8);
    return got;
}

uint32_t KVFileReader::ReadDword(uint32_t* out)
{
    uint8_t b[4];
    const uint32_t got = Read(b, 4);
    if (got == 4)
        *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return got;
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
