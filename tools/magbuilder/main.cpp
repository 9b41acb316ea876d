// magbuilder: writes a magazine file from a short description, optionally broken on purpose.
#include "MagBuilder.h"
#include "MagDescription.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Prints the option list, followed by the description syntax from kDescriptionHelp.
void Usage()
{
    std::cout << "usage: magbuilder [options] DESCRIPTION OUTPUT.hmag\n"
                 "\n"
                 "Writes a magazine file from DESCRIPTION ('-' reads standard input).\n"
                 "\n"
                 "options:\n"
                 "  --break NAME=VALUE  overwrite the named field after building (repeatable)\n"
                 "  --truncate N        keep only the first N bytes of the file\n"
                 "  --fields            list the field names and their offsets, then stop\n"
                 "  --help              this text\n"
                 "\n"
              << mag::kDescriptionHelp;
}

}  // namespace

int main(int argc, char** argv)
{
    // Breaks are collected here and applied in command-line order, after the file is built.
    std::vector<std::pair<std::string, uint64_t>> breaks;
    long long truncate = -1;
    bool listFields = false;
    std::vector<std::string> files;
    // An option whose value is missing, because it is the last argument, falls through to the
    // final else and is taken as a file name.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a == "--break" && i + 1 < argc) {
            const std::string v = argv[++i];
            const size_t eq = v.find('=');
            if (eq == std::string::npos) {
                std::cerr << "magbuilder: --break wants NAME=VALUE\n";
                return 2;
            }
            // The value is parsed with base 0, so 16, 0x10 and 020 all give 16. std::stoull throws
            // on text that is not a number.
            breaks.emplace_back(v.substr(0, eq), std::stoull(v.substr(eq + 1), nullptr, 0));
        } else if (a == "--truncate" && i + 1 < argc) {
            truncate = std::stoll(argv[++i]);
        } else if (a == "--fields") {
            listFields = true;
        } else {
            files.push_back(a);
        }
    }
    // With --fields only the description is needed; otherwise both the description and the output
    // are required.
    if (files.size() != (listFields ? 1u : 2u)) {
        Usage();
        return 2;
    }
    std::stringstream text;
    if (files[0] == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(files[0]);
        if (!in) {
            std::cerr << "magbuilder: cannot read " << files[0] << "\n";
            return 1;
        }
        text << in.rdbuf();
    }
    mag::Magazine m;
    std::string error;
    if (!mag::ParseDescription(text.str(), &m, &error)) {
        std::cerr << "magbuilder: " << files[0] << ": " << error << "\n";
        return 1;
    }
    mag::Built built = mag::Build(m);
    // The field list comes from the built file, so the description is parsed and built even when
    // only listing.
    if (listFields) {
        for (const auto& [name, f] : built.fields)
            std::cout << name << " " << f.offset << " " << f.size << "\n";
        return 0;
    }
    for (const auto& [name, value] : breaks)
        if (!built.Break(name, value)) {
            std::cerr << "magbuilder: no field " << name << "\n";
            return 1;
        }
    // Truncation only ever shortens the file. A negative N, the default -1, or an N at or past the
    // size leaves the file whole.
    if (truncate >= 0 && size_t(truncate) < built.bytes.size())
        built.bytes.resize(size_t(truncate));
    std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(built.bytes.data()), std::streamsize(built.bytes.size()));
    if (!out) {
        std::cerr << "magbuilder: cannot write " << files[1] << "\n";
        return 1;
    }
    return 0;
}
