// File-to-file decoding of the LZMA-alone layout: 5 property bytes, a 64-bit
// little-endian uncompressed size, then the stream.
#pragma once

#include <filesystem>

#include "LzmaProgress.h"

namespace renovix {

// 1 decoded, 0 failed (unopened file, short or rejected header, corrupt stream,
// data past the stream's end, or a write that did not reach the disk).
// The output may be left partly written on failure; the caller decides its fate.
int DecodeLzmaFile(const std::filesystem::path& input, const std::filesystem::path& output,
                   LzmaProgress* progress);

}  // namespace renovix
