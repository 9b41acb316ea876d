// PNG and JPEG into a surface, and PNG out of one. A decode that fails for any
// reason leaves the surface empty.
#pragma once

#include "Surface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class ImageCodec {
public:
    // Pictures wider or taller than this are refused rather than allocated.
    static constexpr int32_t kMaxSide = 10000;

    // The format is told by the data's signature.
    static bool Decode(const uint8_t* data, size_t size, Surface* out);
    static bool DecodeFile(const std::string& path, Surface* out);
    static bool EncodePng(const Surface& surface, std::vector<uint8_t>* out);
    static bool WritePngFile(const Surface& surface, const std::string& path);

private:
    static bool DecodePng(const uint8_t* data, size_t size, Surface* out);
    static bool DecodeJpeg(const uint8_t* data, size_t size, Surface* out);
};

}  // namespace plat
