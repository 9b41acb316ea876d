// updatepkg: writes an update package from files on this machine.
//   updatepkg [--unknown-size] [--preset N] [--container-only] OUTPUT FOLDER NAME SOURCE [FOLDER NAME SOURCE ...]
// FOLDER is relative to the program folder ("." for the folder itself, '\' or '/' between parts).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/PlatformText.h"
#include "UpdatePackageBuilder.h"

namespace {

// Arguments are UTF-8; package names use '\' between parts.
bool Widen(const char* utf8, std::u16string& out)
{
    if (!plat::Utf8ToUtf16(utf8, &out))
        return false;
    for (auto& c : out)
        if (c == u'/')
            c = u'\\';
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: updatepkg [--unknown-size] [--preset N] [--container-only] OUTPUT "
                 "FOLDER NAME SOURCE [FOLDER NAME SOURCE ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    updatepkg::LzmaOptions options;
    bool containerOnly = false;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--unknown-size") == 0)
            options.knownSize = false;
        else if (std::strcmp(argv[i], "--container-only") == 0)
            containerOnly = true;
        else if (std::strcmp(argv[i], "--preset") == 0 && i + 1 < argc)
            options.preset = static_cast<uint32_t>(std::atoi(argv[++i]));
        else
            return Usage();
    }
    if (argc - i < 4 || (argc - i - 1) % 3 != 0)
        return Usage();
    const std::string output = argv[i++];
    updatepkg::UpdatePackageBuilder builder;
    for (; i + 2 < argc; i += 3) {
        std::u16string folder, name;
        if (!Widen(argv[i], folder) || !Widen(argv[i + 1], name)) {
            std::fprintf(stderr, "updatepkg: names must be UTF-8\n");
            return 1;
        }
        if (!builder.AddFile(folder, name, argv[i + 2])) {
            std::fprintf(stderr, "updatepkg: cannot read %s\n", argv[i + 2]);
            return 1;
        }
    }
    const bool ok = containerOnly ? updatepkg::WriteBytes(output, builder.BuildContainer())
                                  : builder.WritePackage(output, options);
    if (!ok) {
        std::fprintf(stderr, "updatepkg: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
