// Writes the seed inputs of every fuzz target below one folder, in a subfolder named after
// the target without its "fuzz_" prefix.
#include "Seeds.h"

#include <cstdio>
#include <filesystem>

namespace seeds {

void Save(const std::filesystem::path& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace seeds

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::filesystem::path root = argv[1];
    const auto folder = [&root](const char* name) {
        std::filesystem::create_directories(root / name);
        return root / name;
    };
    seeds::WriteMagazineSeeds(folder("magazine"));
    seeds::WriteClientFileSeeds(folder("clientfiles"));
    seeds::WriteReplySeeds(folder("replies"));
    seeds::WriteTextTableSeeds(folder("texttable"), QUILLORA_TEXT_SOURCES);
    seeds::WritePackageSeeds(folder("updatepkg"));
    seeds::WriteFeedSeeds(folder("feeds"));
    return 0;
}
