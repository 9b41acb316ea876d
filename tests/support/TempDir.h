// A fresh folder per test, removed with everything in it when the test ends. Made with an
// inner name, the folder is that one level down inside a private enclosing folder, so that
// a test can check that nothing was written beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    explicit TempDir(const std::string& inner);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

    // Names in the enclosing folder other than the folder itself (empty without an inner name).
    std::vector<std::string> Beside() const;

    // Host-side helpers for arranging and checking files in tests.
    void Write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    void WriteText(const std::string& relative, const std::string& text) const;
    std::vector<unsigned char> Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::filesystem::path m_root;  // what is removed at the end
    std::filesystem::path m_path;
};
