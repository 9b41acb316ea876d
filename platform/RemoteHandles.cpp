/*
 * Maps handle numbers to windows of other processes in one shared, mutex-guarded table; Add
 * refreshes and reuses the entry whose pid, start time and window number match, and Lookup answers
 * only for numbers with the remote bit.
 */
#include "RemoteHandles.h"

#include "WindowTable.h"

namespace plat {

RemoteHandles& RemoteHandles::Instance()
{
    static RemoteHandles handles;
    return handles;
}

Handle RemoteHandles::Add(const RemoteWindow& window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [number, w] : m_windows)
        if (w.pid == window.pid && w.startTime == window.startTime && w.number == window.number) {
            w = window;
            return WindowTable::ToHandle(number);
        }
    // The first new number is 0x80000004, then 0x80000008, and so on.
    uint32_t number = kRemoteBit | ((m_next++) << 2);
    m_windows[number] = window;
    return WindowTable::ToHandle(number);
}

bool RemoteHandles::Lookup(Handle handle, RemoteWindow* out)
{
    uint32_t number = WindowTable::ToNumber(handle);
    if (!(number & kRemoteBit))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(number);
    if (it == m_windows.end())
        return false;
    if (out)
        *out = it->second;
    return true;
}

}  // namespace plat
