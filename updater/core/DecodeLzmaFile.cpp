#include "DecodeLzmaFile.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <lzma.h>

#include "StdioFile.h"

namespace renovix {

namespace {

// Enough for any dictionary a phone-sized package uses; a hostile header asking
// for more is refused instead of exhausting memory.
constexpr uint64_t kMemoryLimit = 256ull << 20;
constexpr size_t kBufferSize = 1 << 20;
constexpr size_t kHeaderSize = 13;

struct LzmaStreamEnd {
    void operator()(lzma_stream* s) const { lzma_end(s); delete s; }
};

uint64_t FileSize(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(f);
    std::rewind(f);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

// Runs the decoder over the whole input; answers true only on a clean end of stream
// with no input left over.
bool RunDecoder(lzma_stream& strm, std::FILE* in, std::FILE* out, LzmaProgress* progress)
{
    std::vector<uint8_t> inBuf(kBufferSize);
    std::vector<uint8_t> outBuf(kBufferSize);
    lzma_action action = LZMA_RUN;
    uint64_t reported = 0;
    strm.next_out = outBuf.data();
    strm.avail_out = outBuf.size();
    for (;;) {
        if (strm.avail_in == 0 && action == LZMA_RUN) {
            const size_t got = std::fread(inBuf.data(), 1, inBuf.size(), in);
            if (std::ferror(in))
                return false;
            strm.next_in = inBuf.data();
            strm.avail_in = got;
            if (got == 0)
                action = LZMA_FINISH;
        }
        const lzma_ret ret = lzma_code(&strm, action);
        const size_t produced = outBuf.size() - strm.avail_out;
        if (produced > 0 && (ret == LZMA_OK || ret == LZMA_STREAM_END)) {
            if (std::fwrite(outBuf.data(), 1, produced, out) != produced)
                return false;
            strm.next_out = outBuf.data();
            strm.avail_out = outBuf.size();
        }
        if (progress && strm.total_in != reported) {
            reported = strm.total_in;
            progress->SetCompleted(reported);
        }
        if (ret == LZMA_STREAM_END) {
            // A stream that ends before its input does is not the file that was written.
            if (strm.avail_in != 0)
                return false;
            uint8_t probe = 0;
            return std::fread(&probe, 1, 1, in) == 0 && !std::ferror(in);
        }
        if (ret != LZMA_OK)
            return false;
    }
}

}  // namespace

int DecodeLzmaFile(const std::filesystem::path& input, const std::filesystem::path& output,
                   LzmaProgress* progress)
{
    StdioFile in(input, "rb");
    if (!in.Get())
        return 0;
    // A fresh file: "x" refuses to write through a link left under the output's name.
    std::error_code ec;
    if (std::filesystem::symlink_status(output, ec).type() != std::filesystem::file_type::directory)
        std::filesystem::remove(output, ec);
    StdioFile out(output, "wbx");
    if (!out.Get())
        return 0;
    const uint64_t inputSize = FileSize(in.Get());
    // The header is checked by the decoder itself; a file too short to hold one fails here
    // so that progress is only reported for something that can be a package.
    if (inputSize < kHeaderSize)
        return 0;
    if (progress)
        progress->SetTotal(inputSize);

    std::unique_ptr<lzma_stream, LzmaStreamEnd> strm(new lzma_stream(LZMA_STREAM_INIT));
    if (lzma_alone_decoder(strm.get(), kMemoryLimit) != LZMA_OK)
        return 0;
    if (!RunDecoder(*strm, in.Get(), out.Get(), progress))
        return 0;
    return out.Close() ? 1 : 0;
}

}  // namespace renovix
