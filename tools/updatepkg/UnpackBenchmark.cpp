// unpack_benchmark: times the updater's decoder on a package of about 50 MB against
// "xz --format=lzma -dc" of the same file, in the same run, and prints the ratio.
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DecodeLzmaFile.h"
#include "UpdatePackageBuilder.h"

namespace fs = std::filesystem;

namespace {

double Seconds(const std::function<bool()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Half text-like (compresses well), half noise (does not), as program files mix both.
std::vector<uint8_t> SampleFile(size_t size, uint32_t seed)
{
    auto data = updatepkg::damage::Garbage(size / 2, seed);
    for (size_t i = 0; data.size() < size; ++i)
        data.push_back(static_cast<uint8_t>("the quick brown fox jumps over the lazy dog "[i % 44] + (i / 4096) % 3));
    return data;
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    updatepkg::UpdatePackageBuilder builder;
    for (int i = 0; i < 10; ++i)
        builder.Add(u"bench", u"file" + std::u16string(1, char16_t(u'0' + i)), SampleFile(5 << 20, i + 1));
    const fs::path package = folder / "bench-update.pkg";
    const fs::path output = folder / "bench-update.pkg~";
    if (!builder.WritePackage(package, {6, true})) {
        std::fprintf(stderr, "cannot write %s\n", package.c_str());
        return 1;
    }
    const double ours = Seconds([&] { return renovix::DecodeLzmaFile(package, output, nullptr) == 1; });
    const std::string command = "xz --format=lzma -dc '" + package.string() + "' > '" + output.string() + "'";
    const double xz = Seconds([&] { return std::system(command.c_str()) == 0; });
    std::printf("package %ju bytes, unpacked %ju bytes\n", std::uintmax_t(fs::file_size(package)),
                std::uintmax_t(fs::file_size(output)));
    std::printf("DecodeLzmaFile %.3f s, xz %.3f s, ratio %.2f\n", ours, xz, xz > 0 ? ours / xz : 0.0);
    fs::remove(package);
    fs::remove(output);
    return ours < 0 || xz < 0 ? 1 : 0;
}
