/*
 * Keeps two queues of counted misbehaviours under one mutex: one spent per matching request, one
 * spent per accepted connection of a given server. The For… calls add entries, Clear empties both,
 * and the Take… calls return the faults that apply now and use them up. An entry leaves its queue
 * once its count is spent, so an entry added with a count of zero or less is dropped at the next
 * matching or non-matching Take on that queue.
 */
#include "MisbehaviourPlan.h"

#include <algorithm>

namespace servicedouble {

void MisbehaviourPlan::ForNextRequests(Misbehaviour m, int count, std::optional<uint16_t> code, int skip)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The server kind is filled in only to complete the record; TakeForRequest never looks at it.
    m_requests.push_back({m, count, skip, code, ServerKind::Login});
}

void MisbehaviourPlan::ForNextConnections(ServerKind server, Misbehaviour m, int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_connections.push_back({m, count, 0, std::nullopt, server});
}

void MisbehaviourPlan::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.clear();
    m_connections.clear();
}

std::vector<Misbehaviour> MisbehaviourPlan::TakeForConnection(ServerKind server)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Misbehaviour> taken;
    // A connection takes one use from every live entry for its server, so several faults can stack
    // on the same connection.
    for (Counted& c : m_connections) {
        if (c.server == server && c.remaining > 0) {
            taken.push_back(c.m);
            --c.remaining;
        }
    }
    // Spent entries are removed only after the whole queue has been walked, so each entry is
    // counted down at most once per call.
    std::erase_if(m_connections, [](const Counted& c) { return c.remaining <= 0; });
    return taken;
}

std::vector<Misbehaviour> MisbehaviourPlan::TakeForRequest(uint16_t code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Misbehaviour> taken;
    for (Counted& c : m_requests) {
        if ((!c.code || *c.code == code) && c.remaining > 0) {
            // Skipping counts only requests that match the code and does not use up the count;
            // with count 1 and skip 2, the third matching request is the one that gets the fault.
            if (c.skip > 0) {
                --c.skip;
                continue;
            }
            taken.push_back(c.m);
            --c.remaining;
        }
    }
    std::erase_if(m_requests, [](const Counted& c) { return c.remaining <= 0; });
    return taken;
}

} // namespace servicedouble
