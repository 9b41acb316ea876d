// The 15-byte clear header in front of every packet, read and written field by field.
#pragma once

#include <cstdint>

struct PacketHeader {
    static constexpr uint32_t kSize = 15;
    static constexpr uint8_t kRequestMark = 0xF1;
    static constexpr uint8_t kResponseMark = 0xF0;
    static constexpr uint16_t kVersion = 1;

    uint8_t mark = 0;
    uint16_t version = 0;
    uint16_t code = 0;
    uint16_t sequence = 0;
    uint32_t userId = 0;
    uint32_t bodyLength = 0;

    void Write(uint8_t out[kSize]) const;
    void Read(const uint8_t in[kSize]);
};
