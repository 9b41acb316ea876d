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
    // A decoded picture holds at most this many pixels (8 MB): far more than any place on the
    // screen shows, yet small enough that a hostile header cannot take the memory. A bigger
    // JPEG is decoded at the largest of its eighths that fits; a bigger PNG is refused.
    static constexpr int64_t kMaxPixels = 2048 * 1024;
    // What the JPEG decoder may take besides the picture (progressive pictures keep every
    // coefficient of the whole picture).
    static constexpr long kMaxDecoderBytes = 48L * 1024 * 1024;

    // The format is told by the data's signature. A picture that does not fit the pixel
    // budget, or whose memory cannot be had, fails like a damaged one.
    static bool Decode(const uint8_t* data, size_t size, Surface* out);
    static bool DecodeFile(const std::string& path, Surface* out);
    // Only the picture's header: the size Decode gives it (a big JPEG's scaled size),
    // without decoding the pixels; false for a picture past the budget. A picture whose
    // header reads may still fail to decode.
    static bool ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
    static bool EncodePng(const Surface& surface, std::vector<uint8_t>* out);
    // Replaces the file whole: a reader of path sees the old picture or the new one.
    static bool WritePngFile(const Surface& surface, const std::string& path);

private:
    // The picture's size, and its pixels into out unless out is NULL.
    static bool Read(const uint8_t* data, size_t size, Surface* out, int32_t* width, int32_t* height);
    static bool ReadPng(const uint8_t* data, size_t size, Surface* out, int32_t* width, int32_t* height);
    static bool ReadJpeg(const uint8_t* data, size_t size, Surface* out, int32_t* width, int32_t* height);
};

}  // namespace plat
