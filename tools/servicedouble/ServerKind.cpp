/*
 * Maps each server kind to the real service's port and a short name through one table, kKinds,
 * searched linearly in either direction.
 */
#include "ServerKind.h"

namespace servicedouble {

namespace {

struct KindInfo {
    ServerKind kind;
    uint16_t port;
    const char* name;
};

constexpr KindInfo kKinds[] = {
    {ServerKind::Login, 8082, "login"},  {ServerKind::List, 8083, "list"},
    {ServerKind::Content, 8081, "content"}, {ServerKind::Web, 8085, "web"},
    {ServerKind::Gateway, 80, "gateway"},
};

} // namespace

uint16_t RealPort(ServerKind kind)
{
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return k.port;
    // A kind missing from the table gets port 0 here, and KindName gives "?" for it.
    return 0;
}

std::optional<ServerKind> KindOfRealPort(uint16_t port)
{
    for (const auto& k : kKinds)
        if (k.port == port)
            return k.kind;
    return std::nullopt;
}

const char* KindName(ServerKind kind)
{
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "?";
}

} // namespace servicedouble
