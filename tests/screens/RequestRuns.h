// The requests the worker runs during a screen test, recorded in place of being sent.
#pragma once

#include "KVCommTransaction.h"
#include "RequestQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace request_runs {

inline std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

inline std::vector<uint32_t>& Codes()
{
    static std::vector<uint32_t> codes;
    return codes;
}

// Forgets what was recorded.
inline void Clear()
{
    std::lock_guard<std::mutex> guard(Lock());
    Codes().clear();
}

// From now on every request the worker runs is recorded by its code (and sent nowhere).
inline void Record()
{
    Clear();
    KVCommTransaction::SetTransactionHook([](const RequestRecord& r) {
        std::lock_guard<std::mutex> guard(Lock());
        Codes().push_back(r.code);
        return 1;
    });
}

// The codes run so far, once the worker has run all it was given.
inline std::vector<uint32_t> Taken()
{
    EXPECT_TRUE(KVCommTransaction::Instance().WaitUntilIdle(60000));
    std::lock_guard<std::mutex> guard(Lock());
    return Codes();
}

}  // namespace request_runs
