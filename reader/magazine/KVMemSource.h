// A magazine file's bytes held in memory (the head of a file read in one piece, a received
// buffer, a test or a fuzz input), read as the file reader reads a file.
#pragma once

#include "KVFileReader.h"

class KVMemSource : public KVFileReader {
public:
    KVMemSource(const uint8_t* data, uint64_t size) : m_data(data), m_size(size) {}
    uint64_t GetSize() override { return m_size; }

protected:
    uint32_t ReadFrom(uint64_t offset, void* out, uint32_t n) override;

private:
    const uint8_t* m_data;
    uint64_t m_size;
};
