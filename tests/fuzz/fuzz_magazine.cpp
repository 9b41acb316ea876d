// Any bytes as a magazine file: every block of every present page is walked.
#include "MagReadBack.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mag::Magazine m;
    std::string problem;
    mag::ReadBack(data, size, &m, &problem);
    return 0;
}
