/*
 * Decides at start whether the network link can be used. CheckGprsEntry scans the active dial-up
 * entries, and EnsureGprsConnection turns its three results into keeping the link, opening the
 * Internet network, or giving up.
 */
#include "ReducedConnection.h"

#include "ConnectionChoice.h"
#include "platform/PlatformDevice.h"

#include <string>
#include <vector>

const char16_t kInternetEntry[] = u"GPRS\u8FDE\u63A5\u4E92\u8054\u7F51";
const char16_t kWapEntry[] = u"\u79FB\u52A8\u68A6\u7F51(GPRS)";

namespace {

// The phones list at most this many active connections at a time.
constexpr size_t kMaxActiveEntries = 20;

}  // namespace

int CheckGprsEntry()
{
    std::vector<std::u16string> active;
    if (!plat::Device::ListActiveConnections(&active))
        return -1;
    // Only the first 20 listed names are compared, so an entry past them counts as absent.
    if (active.size() > kMaxActiveEntries)
        active.resize(kMaxActiveEntries);
    for (const std::u16string& name : active) {
        if (name == kInternetEntry)
            return 1;
        if (name == kWapEntry)
            return plat::Device::HangUpConnection(name) ? 0 : -1;
    }
    return 0;
}

int EnsureGprsConnection()
{
    // A failed listing or a refused hang-up (-1) gives 0 without trying to connect.
    switch (CheckGprsEntry()) {
    case 1: return 1;
    case 0: return EstablishInternetConnection();
    default: return 0;
    }
}
