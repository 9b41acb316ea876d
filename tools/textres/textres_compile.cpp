// textres_compile <source.txt> <table>: builds one text table for "icon".
#include "TextTableCompiler.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: textres_compile <source.txt> <table>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    // The whole file is read in binary mode so the bytes reach Compile unchanged, with no
    // line-ending translation.
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> table;
    std::string error;
    if (!TextTableCompiler::Compile(source, &table, &error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    // Written under a temporary name first so a failed run never leaves half a table.
    const std::string temporary = std::string(argv[2]) + ".part";
    {
        // The enclosing braces destroy this stream, closing the file, before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(table.data()), std::streamsize(table.size()));
        if (!out) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
    }
    // If the rename fails, the table stays under the .part name and argv[2] keeps what it held
    // before.
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    // Exit code 0 means the table was written; 1 means a read, compile or write failure, and 2
    // means wrong usage.
    return 0;
}
