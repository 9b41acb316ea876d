// A magazine file opened for reading: the file, and the random-access seam through which
// the format code reads it.
#pragma once

#include "KVFile.h"
#include "KVMagSource.h"

#include <cstdint>

class KVFileReader : public KVFile, public KVMagSource {
public:
    KVFileReader() = default;
    ~KVFileReader() override = default;

    // KVMagSource: reads at a file offset (the current position moves).
    int ReadAt(uint64_t offset, void* out, uint32_t n) override;
    uint64_t GetSize() override;
};
