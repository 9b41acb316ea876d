#include "LastError.h"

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
