// The servers the double plays, and the ports the real service uses for them.
#pragma once

#include <cstdint>
#include <optional>

namespace servicedouble {

enum class ServerKind : uint8_t {
    Login = 1,   // registration, login, keep-alive (real port 8082)
    List = 2,    // lists and information (real port 8083)
    Content = 3, // magazine content (real port 8081)
    Web = 4,     // RSS and web pages over plain HTTP (real port 8085)
    Gateway = 5, // the carrier's gateway (port 80), forwarding HTTP POST bodies
};

inline constexpr ServerKind kPacketServers[] = {ServerKind::Login, ServerKind::List, ServerKind::Content};

uint16_t RealPort(ServerKind kind);
std::optional<ServerKind> KindOfRealPort(uint16_t port);
const char* KindName(ServerKind kind);

// Bit of a kind in a mask of the servers that accept a command.
constexpr uint32_t KindBit(ServerKind kind)
{
    return 1u << uint32_t(kind);
}

} // namespace servicedouble
