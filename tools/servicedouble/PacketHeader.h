// The 15-byte clear header that starts every packet of the service protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace servicedouble {

struct PacketHeader {
    static constexpr size_t kSize = 15;
    static constexpr uint8_t kRequestMark = 0xF1;
    static constexpr uint8_t kResponseMark = 0xF0;
    static constexpr uint32_t kMaxBodyLength = 255985; // a packet is at most 256000 bytes

    uint8_t mark = kResponseMark;
    uint16_t version = 1;
    uint16_t code = 0;
    uint16_t sequence = 0;
    uint32_t userId = 0;
    uint32_t bodyLength = 0;

    static PacketHeader Parse(const uint8_t* bytes15);
    void AppendTo(std::vector<uint8_t>& out) const;
};

// A whole packet: header with the body's length, then the body.
std::vector<uint8_t> BuildPacket(PacketHeader header, const std::vector<uint8_t>& body);

} // namespace servicedouble
