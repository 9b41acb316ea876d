#include "ImageCodec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace plat {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool truncated = false;
};

void JpegFail(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level)
{
    // A picture cut short is damaged, not a grey-padded success.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

bool SideOk(uint32_t w, uint32_t h)
{
    return w > 0 && h > 0 && w <= uint32_t(ImageCodec::kMaxSide) && h <= uint32_t(ImageCodec::kMaxSide);
}

}  // namespace

bool ImageCodec::Decode(const uint8_t* data, size_t size, Surface* out)
{
    out->Clear();
    int32_t width = 0, height = 0;
    const bool ok = Read(data, size, out, &width, &height);
    if (!ok)
        out->Clear();
    return ok;
}

bool ImageCodec::ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    const bool ok = Read(data, size, nullptr, width, height);
    if (!ok)
        *width = *height = 0;
    return ok;
}

// The format is told by the data's signature.
bool ImageCodec::Read(const uint8_t* data, size_t size, Surface* out, int32_t* width, int32_t* height)
{
    if (!data || size < 4)
        return false;
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0)
        return ReadPng(data, size, out, width, height);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return ReadJpeg(data, size, out, width, height);
    return false;
}

bool ImageCodec::DecodeFile(const std::string& path, Surface* out)
{
    out->Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), out);
}

bool ImageCodec::ReadPng(const uint8_t* data, size_t size, Surface* out, int32_t* width, int32_t* height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    if (!SideOk(image.width, image.height) || !out) {
        png_image_free(&image);
        *width = int32_t(image.width);
        *height = int32_t(image.height);
        return SideOk(image.width, image.height);
    }
    image.format = PNG_FORMAT_RGB;
    // The decode buffer is kept between pictures; skins and covers are decoded one after another.
    thread_local std::vector<uint8_t> rgb;
    rgb.resize(PNG_IMAGE_SIZE(image));
    // Transparent parts land on black, the colour the skins treat as transparent.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out->Resize(int32_t(image.width), int32_t(image.height));
    for (int32_t y = 0; y < out->Height(); ++y) {
        const uint8_t* src = rgb.data() + size_t(y) * size_t(image.width) * 3;
        uint32_t* dst = out->Row(y);
        for (int32_t x = 0; x < out->Width(); ++x, src += 3)
            dst[x] = (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
    *width = out->Width();
    *height = out->Height();
    return true;
}

bool ImageCodec::ReadJpeg(const uint8_t* data, size_t size, Surface* out, int32_t* width, int32_t* height)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !SideOk(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    *width = int32_t(cinfo.image_width);
    *height = int32_t(cinfo.image_height);
    if (!out) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    // Decoded straight into the surface: its pixels are 0x00RRGGBB words, which the decoder
    // writes as four bytes per pixel with a filler byte that is cleared afterwards.
    cinfo.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->Resize(int32_t(cinfo.output_width), int32_t(cinfo.output_height));
    // Plain pointers only: the decoder's error jump skips no destructor of ours.
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(out->Row(int32_t(first + i)));
        if (jpeg_read_scanlines(&cinfo, rows, count) == 0)
            break;
    }
    for (int32_t y = 0; y < out->Height(); ++y) {
        uint32_t* row = out->Row(y);
        for (int32_t x = 0; x < out->Width(); ++x)
            row[x] &= 0x00FFFFFFu;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return !err.truncated;
}

bool ImageCodec::EncodePng(const Surface& surface, std::vector<uint8_t>* out)
{
    out->clear();
    if (surface.IsEmpty())
        return false;
    std::vector<uint8_t> rgb(size_t(surface.Width()) * size_t(surface.Height()) * 3);
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x) {
            Color c = Color::FromPixel(surface.Row(y)[x]);
            uint8_t* p = rgb.data() + (size_t(y) * size_t(surface.Width()) + size_t(x)) * 3;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.Width());
    image.height = png_uint_32(surface.Height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_get_memory_size(image, bytes, 0, rgb.data(), 0, nullptr))
        return false;
    out->resize(bytes);
    if (!png_image_write_to_memory(&image, out->data(), &bytes, 0, rgb.data(), 0, nullptr)) {
        out->clear();
        return false;
    }
    out->resize(bytes);
    return true;
}

bool ImageCodec::WritePngFile(const Surface& surface, const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!EncodePng(surface, &bytes))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace plat
