// Any bytes as a downloaded update package: decoded as LZMA-alone, and read as a
// container both as they came and, when they decode, in their unpacked form. Every
// entry an opened container lists must name a file below the program folder and lie
// inside the container. Files go to a scratch folder emptied after each input.
#include "DecodeLzmaFile.h"
#include "FuzzScratch.h"
#include "UpdateContainer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Progress never runs backwards or past the input's size.
struct CheckedProgress : renovix::LzmaProgress {
    uint64_t total = 0;
    uint64_t done = 0;
    void SetTotal(uint64_t t) override { total = t; }
    void SetCompleted(uint64_t d) override
    {
        if (d < done || d > total)
            __builtin_trap();
        done = d;
    }
};

bool StaysBelow(const fs::path& relative)
{
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return false;
    for (const fs::path& part : relative)
        if (part == ".." || part == "." || part.empty())
            return false;
    return true;
}

void ReadContainer(const fs::path& path)
{
    renovix::UpdateContainer container;
    if (!container.Open(path))
        return;
    const uint64_t size = fs::file_size(path);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (const renovix::ContainerEntry& entry : container.Entries()) {
        if (!StaysBelow(entry.relative) || (!entry.folder.empty() && !StaysBelow(entry.folder)) ||
            entry.dataOffset + entry.size > size)
            __builtin_trap();
        if (sink && !container.CopyData(entry, sink))
            __builtin_trap();  // an entry Open accepted must be readable whole
    }
    if (sink)
        std::fclose(sink);
    container.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& dir = FuzzScratch::Instance().Path();
    const fs::path package = dir / "update.pkg";
    const fs::path unpacked = dir / "update.unpacked";
    std::ofstream(package, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    CheckedProgress progress;
    if (renovix::DecodeLzmaFile(package, unpacked, &progress))
        ReadContainer(unpacked);
    ReadContainer(package);
    FuzzScratch::Instance().Empty();
    return 0;
}
