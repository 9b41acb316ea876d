/*
 * Makes small synthetic test images. Pixels draws diagonal stripes that alternate a colour with
 * its inverse. MakePng wraps them in a minimal PNG whose zlib data uses stored, uncompressed
 * deflate blocks. MakeJpeg hands the same pixels to EncodeJpeg, which compresses any RGB or
 * grayscale buffer into memory with libjpeg.
 */
#include "MagImages.h"

#include <cstdio>
#include <jpeglib.h>

namespace mag {
namespace {

// Bitwise reflected CRC-32, as PNG chunks require; passing a previous result as crc continues the
// sum.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutBe32(Bytes& b, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// The CRC covers the type and the data but not the big-endian length.
void Chunk(Bytes& png, const char* type, const Bytes& data)
{
    PutBe32(png, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBe32(png, Crc32(typed.data(), typed.size()));
}

Bytes Pixels(uint32_t width, uint32_t height, Color color)
{
    Bytes rgb;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Bands four pixels wide along x + y: sums 0 to 3 get the inverse colour, sums 4 to 7
            // the colour itself.
            const bool stripe = ((x + y) / 4) % 2;
            for (int c = 0; c < 3; ++c)
                rgb.push_back(stripe ? color[c] : uint8_t(255 - color[c]));
        }
    return rgb;
}

}  // namespace

Bytes MakePng(uint32_t width, uint32_t height, Color color)
{
    const Bytes rgb = Pixels(width, height, color);
    Bytes raw;  // filter byte 0 before each row
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3);
    }
    Bytes z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, and the final flag goes on the last one; for an
    // empty image the at == 0 case still emits one empty final block.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        if (n == 0)
            break;
    }
    // Adler-32 of the uncompressed data, stored big-endian after the blocks.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(z, b << 16 | a);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    // Bit depth 8, colour type 2 (RGB), default compression and filter, no interlace.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

Bytes MakeJpeg(uint32_t width, uint32_t height, Color color)
{
    return EncodeJpeg(Pixels(width, height, color), width, height, JpegOptions{});
}

Bytes EncodeJpeg(const Bytes& pixels, uint32_t width, uint32_t height, const JpegOptions& options)
{
    const int components = options.gray ? 1 : 3;
    // A buffer shorter than width × height × components gives empty output rather than being read
    // past its end.
    if (pixels.size() < size_t(width) * height * size_t(components))
        return {};
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = options.gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&pixels[size_t(cinfo.next_scanline) * width * size_t(components)]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The memory destination allocated out; its bytes are copied here and the buffer is freed
    // after the compressor is destroyed.
    Bytes jpeg(out, out + size);
    jpeg_destroy_compress(&cinfo);
    free(out);
    return jpeg;
}

}  // namespace mag
