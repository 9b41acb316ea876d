/*
 * Keeps the last error code in one relaxed atomic, which makes each store and load whole but
 * orders nothing else. The code is mapped to the tip, screen text and storage error the screens
 * show.
 */
#include "LastError.h"

#include "KVFile.h"
#include "TextIds.h"

#include <atomic>

namespace {

// Written whole by one thread and read by the other.
std::atomic<uint32_t> g_lastError{0};
}  // namespace

void SetLastErrorCode(uint32_t code)
{
    g_lastError.store(code, std::memory_order_relaxed);
}

uint32_t GetLastErrorCode()
{
    return g_lastError.load(std::memory_order_relaxed);
}

int StorageErrorTip(uint32_t error)
{
    return error == kErrorStorageFull ? tip::kStorageFull : error == kErrorStorageLocked ? tip::kStorageLocked : 0;
}

int LoginFailureText(uint32_t error)
{
    // Any code other than time-out or bad address gets the link-failed text.
    return error == kErrorTimeOut ? uitext::kTimedOut : error == kErrorBadAddress ? uitext::kBadAddress : uitext::kLinkFailed;
}

uint32_t StorageErrorOfLastFileChange()
{
    switch (KVFile::GetStorageFault()) {
    case KVFile::kStorageFull: return kErrorStorageFull;
    case KVFile::kStorageLocked: return kErrorStorageLocked;
    default: return 0;
    }
}
