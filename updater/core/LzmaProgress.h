// Receives the decoder's progress: the input size once, then the input bytes consumed so far.
#pragma once

#include <cstdint>

namespace renovix {

class LzmaProgress {
public:
    virtual ~LzmaProgress() = default;
    virtual void SetTotal(uint64_t total) = 0;
    virtual void SetCompleted(uint64_t done) = 0;
};

}  // namespace renovix
