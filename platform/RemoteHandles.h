// Handles that stand for windows of other processes, so that the calls that
// take a window accept them too. Their numbers never meet local ones.
#pragma once

#include "PlatformTypes.h"
#include "WindowRegistry.h"

#include <map>
#include <mutex>

namespace plat {

class RemoteHandles {
public:
    static RemoteHandles& Instance();
    // The same remote window always gets the same handle.
    Handle Add(const RemoteWindow& window);
    bool Lookup(Handle handle, RemoteWindow* out);

private:
    static constexpr uint32_t kRemoteBit = 0x80000000u;
    std::mutex m_mutex;
    std::map<uint32_t, RemoteWindow> m_windows;
    uint32_t m_next = 1;
};

}  // namespace plat
