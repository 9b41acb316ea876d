// An owned C file handle whose close is checked: a write is only done when the close says so.
#pragma once

#include <cstdio>
#include <filesystem>

namespace renovix {

class StdioFile {
public:
    StdioFile() = default;
    StdioFile(const std::filesystem::path& path, const char* mode) { Open(path, mode); }
    ~StdioFile();
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    bool Open(const std::filesystem::path& path, const char* mode);
    std::FILE* Get() const { return m_file; }
    // Flushes and closes; answers false when anything written may not have reached the file.
    bool Close();

private:
    std::FILE* m_file = nullptr;
};

}  // namespace renovix
