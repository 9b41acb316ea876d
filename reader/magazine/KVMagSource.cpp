/*
 * Reads fixed-width little-endian integers and checks ranges on top of the file's ReadAt and
 * GetSize. Each integer reader answers 0 and leaves out untouched when the bytes are not all
 * there.
 */
#include "KVMagSource.h"

int KVMagSource::ReadU8At(uint64_t offset, uint8_t* out)
{
    return ReadAt(offset, out, 1);
}

int KVMagSource::ReadU16At(uint64_t offset, uint16_t* out)
{
    uint8_t b[2];
    if (!ReadAt(offset, b, 2))
        return 0;
    *out = uint16_t(b[0] | b[1] << 8);
    return 1;
}

int KVMagSource::ReadU32At(uint64_t offset, uint32_t* out)
{
    uint8_t b[4];
    if (!ReadAt(offset, b, 4))
        return 0;
    *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return 1;
}

int KVMagSource::Holds(uint64_t offset, uint64_t n)
{
    const uint64_t size = GetSize();
    // It subtracts instead of adding, because offset + n could wrap past 2^64 and pass the test.
    return offset <= size && n <= size - offset;
}
