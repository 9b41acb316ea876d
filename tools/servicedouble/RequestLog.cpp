/*
 * Holds every request record under one mutex, numbering each record as it is added. Readers get
 * copies of the records, and WaitForCount blocks on a condition variable until enough records
 * arrive or the time runs out.
 */
#include "RequestLog.h"

#include <chrono>

namespace servicedouble {

size_t RequestLog::Add(RequestRecord record)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The index counter is never reset, not even by Clear, so indices keep rising across clears.
    record.index = m_nextIndex++;
    m_records.push_back(std::move(record));
    // Wakes every WaitForCount caller so each can check its own target.
    m_added.notify_all();
    return m_records.back().index;
}

std::vector<RequestRecord> RequestLog::Snapshot() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records;
}

size_t RequestLog::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records.size();
}

std::vector<RequestRecord> RequestLog::WithCode(uint16_t code) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<RequestRecord> found;
    for (const auto& r : m_records)
        if (r.Code() == code)
            found.push_back(r);
    return found;
}

bool RequestLog::WaitForCount(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate is checked before waiting and after each wake-up, so the call returns true at
    // once if enough records are already stored and ignores spurious wake-ups.
    return m_added.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                            [&] { return m_records.size() >= count; });
}

void RequestLog::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_records.clear();
}

} // namespace servicedouble
