/*
 * Reads a magazine file at explicit offsets and keeps its own position for the typed little-endian
 * reads. ReadFrom is the single path to the file, and it refuses offsets beyond the signed 32-bit
 * range.
 */
#include "KVFileReader.h"

namespace {
constexpr uint64_t kMaxOffset = 0x7FFFFFFF;  // the file's offsets are signed 32-bit
}  // namespace

int KVFileReader::Open(const char16_t* path, int mode, int share)
{
    // The position restarts at 0 even when the open then fails.
    m_position = 0;
    return KVFile::Open(path, mode, share);
}

template <typename Value>
uint32_t KVFileReader::ReadLittleEndian(Value* out)
{
    uint8_t bytes[sizeof(Value)];
    const uint32_t got = ReadFrom(m_position, bytes, sizeof(Value));
    // The position advances by what was read, even on a short read, so a failed read near the end
    // still moves it.
    m_position += got;
    if (got != sizeof(Value))
        return got;
    Value value = 0;
    // Bytes are folded in from the last to the first, so the bytes 01 02 read as the word 0x0201.
    for (size_t i = sizeof(Value); i-- > 0;)
        value = Value(value << 8 | bytes[i]);
    *out = value;
    return got;
}

uint32_t KVFileReader::ReadByte(uint8_t* out)
{
    return ReadLittleEndian(out);
}

uint32_t KVFileReader::ReadWord(uint16_t* out)
{
    return ReadLittleEndian(out);
}

uint32_t KVFileReader::ReadDword(uint32_t* out)
{
    return ReadLittleEndian(out);
}

int KVFileReader::Seek(int64_t offset, int origin)
{
    int64_t from = 0;
    if (origin == kSeekEnd)
        from = int64_t(GetSize());
    else if (origin == kSeekCurrent)
        from = int64_t(m_position);
    else if (origin != kSeekBegin)
        return 0;
    const int64_t to = from + offset;
    // A seek past 0x7FFFFFFF is refused, because ReadFrom would read nothing there.
    if (to < 0 || uint64_t(to) > kMaxOffset)
        return 0;
    m_position = uint64_t(to);
    return 1;
}

int KVFileReader::ReadAt(uint64_t offset, void* out, uint32_t n)
{
    // Bytes that are all there come back whole: a short read is a range the file does not
    // hold, so the file's size need not be asked first.
    if (n == 0)
        return Holds(offset, 0);
    return ReadFrom(offset, out, n) == n;
}

int KVFileReader::Holds(uint64_t offset, uint64_t n)
{
    const uint64_t size = GetSize();
    // Written as n <= size - offset so that offset + n cannot overflow.
    return offset <= size && n <= size - offset;
}

uint64_t KVFileReader::GetSize()
{
    return IsOpen() ? KVFile::GetSize() : 0;
}

uint32_t KVFileReader::ReadFrom(uint64_t offset, void* out, uint32_t n)
{
    if (!IsOpen() || offset > kMaxOffset)
        return 0;
    return KVFile::ReadAt(uint32_t(offset), out, n);
}
