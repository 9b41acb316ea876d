/*
 * Compresses a buffer with liblzma into the LZMA-alone layout, in one of two ways chosen by
 * LzmaOptions::knownSize. With an unknown size, liblzma's alone encoder writes the 13-byte header
 * itself and ends the stream with an end marker. With a known size, PutHeader writes the header
 * with the real size, and the raw LZMA1EXT encoder, told that size, adds only the compressed
 * stream after it. RunEncoder drives either encoder to the end, appending its output to out.
 */
#include "LzmaAloneEncoder.h"

#include <lzma.h>

namespace updatepkg {

namespace {

// All input is given at once with LZMA_FINISH; each call fills at most 64 KiB, and the bytes
// produced (buffer size minus avail_out) are appended even when the call fails. LZMA_OK means more
// output is pending, LZMA_STREAM_END answers true, and any other code answers false with partial
// output left in out.
bool RunEncoder(lzma_stream& strm, const std::vector<uint8_t>& data, std::vector<uint8_t>& out)
{
    strm.next_in = data.data();
    strm.avail_in = data.size();
    std::vector<uint8_t> buffer(1 << 16);
    for (;;) {
        strm.next_out = buffer.data();
        strm.avail_out = buffer.size();
        const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - strm.avail_out));
        if (ret == LZMA_STREAM_END)
            return true;
        if (ret != LZMA_OK)
            return false;
    }
}

void PutHeader(const lzma_options_lzma& opt, uint64_t size, std::vector<uint8_t>& out)
{
    // One property byte packs the three options; for example lc=3, lp=0, pb=2 give (2*5+0)*9+3 =
    // 93.
    out.push_back(static_cast<uint8_t>((opt.pb * 5 + opt.lp) * 9 + opt.lc));
    // The dictionary size follows as 4 bytes and the uncompressed size as 8 bytes, both
    // little-endian, making 13 header bytes in all.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(opt.dict_size >> (8 * i)));
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(size >> (8 * i)));
}

}  // namespace

bool CompressLzmaAlone(const std::vector<uint8_t>& data, std::vector<uint8_t>& out, const LzmaOptions& options)
{
    out.clear();
    lzma_options_lzma opt;
    // lzma_lzma_preset answers true for a preset it cannot use, so the call fails with out left
    // empty.
    if (lzma_lzma_preset(&opt, options.preset))
        return false;
    // LZMA_STREAM_INIT gives a zeroed stream, so the lzma_end below is valid even when encoder
    // setup fails.
    lzma_stream strm = LZMA_STREAM_INIT;
    bool ok = false;
    if (!options.knownSize) {
        ok = lzma_alone_encoder(&strm, &opt) == LZMA_OK && RunEncoder(strm, data, out);
    } else {
        // The raw encoder with the size given writes no end marker; the header is ours.
        opt.ext_flags = 0;
        opt.ext_size_low = static_cast<uint32_t>(data.size());
        opt.ext_size_high = static_cast<uint32_t>(static_cast<uint64_t>(data.size()) >> 32);
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
        // The header goes into out before encoding, so the stream that RunEncoder appends follows
        // it directly.
        PutHeader(opt, data.size(), out);
        ok = lzma_raw_encoder(&strm, filters) == LZMA_OK && RunEncoder(strm, data, out);
    }
    lzma_end(&strm);
    return ok;
}

}  // namespace updatepkg
