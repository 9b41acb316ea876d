// A magazine file opened for reading: the file with little-endian reads of one, two and
// four bytes at the current position, and the random-access seam through which the format
// code reads it.
#pragma once

#include "KVFile.h"
#include "KVMagSource.h"

#include <cstdint>

class KVFileReader : public KVFile, public KVMagSource {
public:
    KVFileReader() = default;
    ~KVFileReader() override = default;

    // Each answers the number of bytes read; the target is set only when all were read.
    uint32_t ReadByte(uint8_t* out);
    uint32_t ReadWord(uint16_t* out);
    uint32_t ReadDword(uint32_t* out);

    // KVMagSource: reads at a file offset (the current position stays).
    int ReadAt(uint64_t offset, void* out, uint32_t n) override;
    uint64_t GetSize() override;
};
