// A magazine file held in memory (a received buffer, a test or a fuzz input).
#pragma once

#include "KVMagSource.h"

class KVMemSource : public KVMagSource {
public:
    KVMemSource(const uint8_t* data, uint64_t size) : m_data(data), m_size(size) {}
    int ReadAt(uint64_t offset, void* out, uint32_t n) override;
    uint64_t GetSize() override { return m_size; }

private:
    const uint8_t* m_data;
    uint64_t m_size;
};
