// Turns replies into the bytes that go on the wire, bending them as the
// misbehaviours of a request ask, and writes them.
#pragma once

#include "Misbehaviour.h"
#include "PacketHeader.h"
#include "Reply.h"

#include <optional>
#include <vector>

namespace servicedouble {

using Faults = std::vector<Misbehaviour>;

class ReplyShaper {
public:
    struct Segment {
        std::vector<uint8_t> bytes;
        bool pauseAfter = false; // lets a split HTTP head reach the peer in two reads
    };

    static std::optional<uint32_t> Find(const Faults& faults, Fault fault);
    static bool Has(const Faults& faults, Fault fault) { return Find(faults, fault).has_value(); }

    // Response packets for a request: its sequence number and user id echoed.
    static std::vector<std::vector<uint8_t>> BuildPackets(const Replies& replies, const PacketHeader& request,
                                                          const Faults& faults);
    static std::vector<Segment> DirectSegments(const std::vector<std::vector<uint8_t>>& packets);
    // One HTTP response per packet, or a lone error response for HttpStatus.
    static std::vector<Segment> GatewaySegments(const std::vector<std::vector<uint8_t>>& packets,
                                                const Faults& faults);
    // False when the connection must be closed afterwards (the reply was cut).
    static bool Write(int fd, const std::vector<Segment>& segments, const Faults& faults);

private:
    static std::vector<uint8_t> ShapePacket(const Reply& reply, PacketHeader header, const Faults& faults);
};

} // namespace servicedouble
