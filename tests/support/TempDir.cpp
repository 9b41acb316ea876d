/*
 * Makes a uniquely named folder under the system temporary folder with mkdtemp, and can nest an
 * inner folder in it. The whole outer folder goes when the object is destroyed. Every file helper
 * resolves its relative path against the inner folder, so the outer folder is seen only through
 * Beside.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillora-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, which is why pattern is a writable string
    // that then becomes the path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_root = m_path = pattern;
}

TempDir::TempDir(const std::string& inner) : TempDir()
{
    m_path = m_root / inner;
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_root, ec);
}

std::vector<std::string> TempDir::Beside() const
{
    std::vector<std::string> names;
    // Without an inner name both paths are equal, and there is nothing beside.
    if (m_path == m_root)
        return names;
    for (const auto& entry : std::filesystem::directory_iterator(m_root))
        if (entry.path() != m_path)
            names.push_back(entry.path().filename().string());
    return names;
}

void TempDir::Write(const std::string& relative, const std::vector<unsigned char>& bytes) const
{
    auto path = m_path / relative;
    // Missing parent folders are made first, so relative may name subfolders, as in "a/b/c.bin".
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::WriteText(const std::string& relative, const std::string& text) const
{
    Write(relative, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> TempDir::Read(const std::string& relative) const
{
    std::ifstream in(m_path / relative, std::ios::binary);
    // A missing file gives an empty vector, since the stream that failed to open yields no
    // characters.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(const std::string& relative) const
{
    return std::filesystem::exists(m_path / relative);
}
