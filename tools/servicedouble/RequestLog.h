// Everything the double received, in order of arrival. Thread-safe; tests wait
// on it instead of sleeping.
#pragma once

#include "RequestRecord.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace servicedouble {

class RequestLog {
public:
    // Stores the record, numbering it; returns its index.
    size_t Add(RequestRecord record);
    std::vector<RequestRecord> Snapshot() const;
    size_t Count() const;
    std::vector<RequestRecord> WithCode(uint16_t code) const;
    // Waits until at least 'count' records are stored; false on time-out.
    bool WaitForCount(size_t count, int timeoutMs) const;
    void Clear();

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_added;
    std::vector<RequestRecord> m_records;
    size_t m_nextIndex = 0;
};

} // namespace servicedouble
