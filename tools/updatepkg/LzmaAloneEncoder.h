// Compresses a buffer into the LZMA-alone layout (5 property bytes, 64-bit size, stream).
#pragma once

#include <cstdint>
#include <vector>

namespace updatepkg {

struct LzmaOptions {
    uint32_t preset = 6;
    // true: the real size in the header and no end marker, as packages are shipped;
    // false: size "unknown" (all ones) and an end marker.
    bool knownSize = true;
};

bool CompressLzmaAlone(const std::vector<uint8_t>& data, std::vector<uint8_t>& out, const LzmaOptions& options = {});

}  // namespace updatepkg
