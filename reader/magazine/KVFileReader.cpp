#include "KVFileReader.h"

namespace {
constexpr uint64_t kMaxSeek = 0x7FFFFFFF;  // the file's seek takes a signed 32-bit offset

template <typename Value>
uint32_t ReadLittleEndian(KVFile& file, Value* out)
{
    uint8_t bytes[sizeof(Value)];
    const uint32_t got = file.Read(bytes, sizeof(Value));
    if (got != sizeof(Value))
        return got;
    Value value = 0;
    for (size_t i = sizeof(Value); i-- > 0;)
        value = Value(value << 8 | bytes[i]);
    *out = value;
    return got;
}
}  // namespace

uint32_t KVFileReader::ReadByte(uint8_t* out)
{
    return ReadLittleEndian(*this, out);
}

uint32_t KVFileReader::ReadWord(uint16_t* out)
{
    return ReadLittleEndian(*this, out);
}

uint32_t KVFileReader::ReadDword(uint32_t* out)
{
    return ReadLittleEndian(*this, out);
}

int KVFileReader::ReadAt(uint64_t offset, void* out, uint32_t n)
{
    if (!IsOpen() || offset > kMaxSeek)
        return 0;
    // Bytes that are all there come back whole: a short read is a range the file does not
    // hold, so the file's size need not be asked first.
    if (n == 0)
        return Holds(offset, 0);
    return KVFile::ReadAt(uint32_t(offset), out, n) == n;
}

uint64_t KVFileReader::GetSize()
{
    return IsOpen() ? KVFile::GetSize() : 0;
}
