// Which misbehaviours apply to which request: either to the next N requests
// (optionally of one command code, optionally after letting 'skip' of them pass), or to every request on the next N
// connections accepted by one server. Thread-safe.
#pragma once

#include "Misbehaviour.h"
#include "ServerKind.h"

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace servicedouble {

class MisbehaviourPlan {
public:
    void ForNextRequests(Misbehaviour m, int count, std::optional<uint16_t> code, int skip = 0);
    void ForNextConnections(ServerKind server, Misbehaviour m, int count);
    void Clear();

    // A newly accepted connection takes the connection-wide faults meant for it.
    std::vector<Misbehaviour> TakeForConnection(ServerKind server);
    // A request takes its share of the request-counted faults.
    std::vector<Misbehaviour> TakeForRequest(uint16_t code);

private:
    struct Counted {
        Misbehaviour m;
        int remaining;
        int skip;
        std::optional<uint16_t> code;
        ServerKind server;
    };

    std::mutex m_lock;
    std::deque<Counted> m_requests;
    std::deque<Counted> m_connections;
};

} // namespace servicedouble
