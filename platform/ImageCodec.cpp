#include "ImageCodec.h"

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
    if (!data || size < 4)
        return false;
    bool ok = false;
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0)
        ok = DecodePng(data, size, out);
    else if (data[0] == 0xFF && data[1] == 0xD8)
        ok = DecodeJpeg(data, size, out);
    if (!ok)
        out->Clear();
    return ok;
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

bool ImageCodec::DecodePng(const uint8_t* data, size_t size, Surface* out)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    if (!SideOk(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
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
        for (int32_t x = 0; x < out->Width(); ++x)
            dst[x] = Color{src[3 * x], src[3 * x + 1], src[3 * x + 2]}.ToPixel();
    }
    return true;
}

bool ImageCodec::DecodeJpeg(const uint8_t* data, size_t size, Surface* out)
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
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out->Resize(int32_t(cinfo.output_width), int32_t(cinfo.output_height));
    // The row lives in the decoder's own pool: nothing of ours is skipped by its error jump.
    JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 cinfo.output_width * JDIMENSION(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const JSAMPLE* row = rows[0];
        int32_t y = int32_t(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint32_t* dst = out->Row(y);
        for (int32_t x = 0; x < out->Width(); ++x)
            dst[x] = Color{row[3 * size_t(x)], row[3 * size_t(x) + 1], row[3 * size_t(x) + 2]}.ToPixel();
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
