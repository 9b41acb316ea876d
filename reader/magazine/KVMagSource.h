// Random access to the bytes of one magazine file. The format code reads through it so that
// the same checks serve a file on disk, a file being written and bytes held in memory.
#pragma once

#include <cstdint>

class KVMagSource {
public:
    virtual ~KVMagSource() = default;
    // Copies n bytes from offset into out; answers 1 only when all of them were there.
    virtual int ReadAt(uint64_t offset, void* out, uint32_t n) = 0;
    virtual uint64_t GetSize() = 0;

    int ReadU8At(uint64_t offset, uint8_t* out);
    int ReadU16At(uint64_t offset, uint16_t* out);
    int ReadU32At(uint64_t offset, uint32_t* out);
    // Whether [offset, offset + n) lies inside the file.
    int Holds(uint64_t offset, uint64_t n);
};
