#include "ImageCodec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace plat {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level)
{
    // A picture cut short is damaged, not a grey-padded success; the rest of it is not
    // worth decoding (a header alone can promise a huge picture of nothing).
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

bool SideOk(uint32_t w, uint32_t h)
{
    return w > 0 && h > 0 && w <= uint32_t(ImageCodec::kMaxSide) && h <= uint32_t(ImageCodec::kMaxSide);
}

bool WithinBudget(uint32_t w, uint32_t h)
{
    return int64_t(w) * int64_t(h) <= ImageCodec::kMaxPixels;
}

// The surface for the decoded pixels; false when the memory cannot be had.
bool Allocate(Surface* out, int32_t width, int32_t height)
{
    try {
        out->Resize(width, height);
        return true;
    } catch (const std::bad_alloc&) {
        out->Clear();
        return false;
    }
}

// The largest of the decoder's eighths that keeps the output within the pixel budget.
bool ScaleToBudget(jpeg_decompress_struct* cinfo)
{
    jpeg_calc_output_dimensions(cinfo);
    for (unsigned eighths = 7; eighths > 0 && !WithinBudget(cinfo->output_width, cinfo->output_height); --eighths) {
        cinfo->scale_num = eighths;
        cinfo->scale_denom = 8;
        jpeg_calc_output_dimensions(cinfo);
    }
    return WithinBudget(cinfo->output_width, cinfo->output_height);
}

}  // namespace

bool ImageCodec::Decode(const uint8_t* data, size_t size, Surface* out)
{
    out->Clear();
    int32_t width = 0, height = 0;
    bool ok = false;
    try {
        ok = Read(data, size, out, &width, &height);
    } catch (const std::bad_alloc&) {
        // Out of memory is a picture not shown, never the end of the program.
        ok = false;
    }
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
    try {
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Decode(bytes.data(), bytes.size(), out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ImageCodec::ReadPng(const uint8_t* data, size_t size, Surface* out, int32_t* width, int32_t* height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    if (!SideOk(image.width, image.height) || !WithinBudget(image.width, image.height) || !out) {
        png_image_free(&image);
        *width = int32_t(image.width);
        *height = int32_t(image.height);
        return SideOk(image.width, image.height) && WithinBudget(image.width, image.height);
    }
    if (!Allocate(out, int32_t(image.width), int32_t(image.height))) {
        png_image_free(&image);
        return false;
    }
    // Decoded into the surface itself, no buffer beside it: each row's three-byte pixels
    // land at the start of its row of words and are widened in place from the right end,
    // so no pixel is overwritten before it is read.
    image.format = PNG_FORMAT_RGB;
    // A 16-bit picture without gamma information has the same colours as an 8-bit one: read
    // as linear light, its colours would come out much paler than its maker saw them.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Transparent parts land on black, the colour the skins treat as transparent.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, out->Row(0), png_int_32(out->Width()) * 4, nullptr)) {
        png_image_free(&image);
        return false;
    }
    for (int32_t y = 0; y < out->Height(); ++y) {
        uint32_t* row = out->Row(y);
        const uint8_t* rgb = reinterpret_cast<const uint8_t*>(row);
        for (int32_t x = out->Width() - 1; x >= 0; --x) {
            const uint8_t* p = rgb + size_t(x) * 3;
            row[x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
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
    cinfo.mem->max_memory_to_use = kMaxDecoderBytes;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !SideOk(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Decoded straight into the surface: its pixels are 0x00RRGGBB words, which the decoder
    // writes as four bytes per pixel with a filler byte that is cleared afterwards.
    cinfo.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    if (!ScaleToBudget(&cinfo) || !out) {
        const bool fits = WithinBudget(cinfo.output_width, cinfo.output_height);
        *width = int32_t(cinfo.output_width);
        *height = int32_t(cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return fits;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 ||
        !Allocate(out, int32_t(cinfo.output_width), int32_t(cinfo.output_height))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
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
    return true;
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
    // Written beside and renamed over the name: whoever reads the file (a test waiting for a
    // frame, a person looking) finds the old picture or the new one, never half of one.
    const std::string beside = path + "." + std::to_string(getpid()) + ".new";
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::remove(beside.c_str());
            return false;
        }
    }
    if (std::rename(beside.c_str(), path.c_str()) != 0) {
        std::remove(beside.c_str());
        return false;
    }
    return true;
}

}  // namespace plat
