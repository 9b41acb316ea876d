/*
 * Holds the last error code for the worker and screens, and maps KVFile storage faults to error
 * codes and error codes to tip numbers.
 */
#include "LastError.h"

#include "KVFile.h"

#include <atomic>

namespace {
constexpr int kTipStorageFull = 106;
constexpr int kTipStorageLocked = 107;

// Written whole by one thread and read by the other.
std::atomic<uint32_t> g_lastError{0};
}  // namespace

void SetLastErrorCode(uint32_t code)
{
    // Relaxed order suffices because only the code itself is shared; no other data is published
    // through it.
    g_lastError.store(code, std::memory_order_relaxed);
}

uint32_t GetLastErrorCode()
{
    return g_lastError.load(std::memory_order_relaxed);
}

int StorageErrorTip(uint32_t error)
{
    // For example, 243 answers tip 106, 244 answers tip 107, and any other code answers 0.
    return error == kErrorStorageFull ? kTipStorageFull : error == kErrorStorageLocked ? kTipStorageLocked : 0;
}

uint32_t StorageErrorOfLastFileChange()
{
    switch (KVFile::GetStorageFault()) {
    case KVFile::kStorageFull: return kErrorStorageFull;
    case KVFile::kStorageLocked: return kErrorStorageLocked;
    default: return 0;
    }
}
