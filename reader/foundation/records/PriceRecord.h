// One record of "PriceList.dat" (28 bytes, in the order of the price reply).
#pragma once

#include <cstdint>

struct PriceRecord {
    static constexpr uint32_t kSize = 28;

    uint32_t magazineId = 0;
    uint32_t value4 = 0;
    uint32_t value8 = 0;
    uint8_t value12 = 0;
    uint8_t value13 = 0;
    uint8_t value14 = 0;
    uint32_t value16 = 0;
    uint32_t value20 = 0;
    uint32_t value24 = 0;

    void Read(const uint8_t bytes[kSize]);
    void Write(uint8_t bytes[kSize]) const;
};
