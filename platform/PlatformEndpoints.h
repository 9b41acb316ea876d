// Where connections really go. The endpoint table sends a connection meant for one
// host and port to another (QUILLORA_ENDPOINTS, "host:port=host:port,..."), so that
// tests and manual runs reach a service double on a loopback address. A host name on
// the left side also resolves, without asking DNS, to the address on its right side.
// The carrier gateway's address comes from QUILLORA_GATEWAY (default: loopback).
// Tests set the same through the calls below; Reset goes back to the environment.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

class Endpoints {
public:
    // Adds the entries of "host:port=host:port,..."; false (and nothing added) when the
    // text is malformed or a right-side host is not a dotted address.
    static bool Parse(const std::string& text);
    // Adds one entry; toHost must be a dotted address.
    static bool Add(const std::string& fromHost, uint16_t fromPort, const std::string& toHost, uint16_t toPort);
    // Empties the table and forgets the environment (tests start from a clean table).
    static void Clear();
    // Back to the environment's table and gateway, read again on next use.
    static void Reset();

    // Address (network order) and port a connection to (address, port) really goes to.
    static void Map(uint32_t* address, uint16_t* port);
    // True and the address when the name is a left-side host of the table.
    static bool LookupName(const std::string& name, uint32_t* address);

    // The carrier gateway's address (network order).
    static uint32_t GatewayAddress();
    static void SetGateway(const std::string& dotted);

    // Tests: refuse every connection and name lookup outside the loopback range.
    static void RestrictToLoopback(bool on);
    static bool IsAllowed(uint32_t address);
    static bool LookupsRestricted();
};

// Dotted IPv4 text to an address in network order; false when it is not one.
bool ParseDotted(const std::string& text, uint32_t* address);
std::string FormatDotted(uint32_t address);

}  // namespace plat
