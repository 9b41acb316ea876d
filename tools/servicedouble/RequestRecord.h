// What the double saw of one request and what it did about it.
#pragma once

#include "DecodedFields.h"
#include "PacketHeader.h"
#include "ServerKind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace servicedouble {

struct RequestRecord {
    size_t index = 0;         // order of arrival over the whole double
    uint64_t connection = 0;  // which accepted connection carried it
    ServerKind server = ServerKind::Login; // the service the request was meant for
    bool viaGateway = false;
    std::string onlineHost;   // gateway only: the X-Online-Host target
    uint16_t onlinePort = 0;

    PacketHeader header;
    std::vector<uint8_t> key;   // the key the body was deciphered with
    bool freshKey = false;      // that key came in clear with the request
    std::vector<uint8_t> plain; // the deciphered body, padding removed
    DecodedFields fields;

    bool refused = false;       // the request was not answered as a request
    std::string error;          // why it was refused

    std::string faults;         // the misbehaviours applied to its reply, if any
    std::vector<uint16_t> replyCodes;

    uint16_t Code() const { return header.code; }
    uint16_t Sequence() const { return header.sequence; }
    uint32_t UserId() const { return header.userId; }
};

} // namespace servicedouble
