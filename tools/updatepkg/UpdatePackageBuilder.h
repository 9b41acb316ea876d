// Builds update packages: the container of files, compressed LZMA-alone. It writes
// whatever it is given, so tests can also make packages that are broken on purpose.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LzmaAloneEncoder.h"

namespace updatepkg {

struct PackageFile {
    std::u16string folder;  // relative to the program folder, '\' separated; "" or ".\" for the folder itself
    std::u16string name;
    std::vector<uint8_t> data;
};

class UpdatePackageBuilder {
public:
    void Add(std::u16string folder, std::u16string name, std::vector<uint8_t> data);
    // Reads the source file; false when it cannot be read or is 4 GB or larger.
    bool AddFile(std::u16string folder, std::u16string name, const std::filesystem::path& source);

    // For broken packages: a file count other than the number of entries.
    void SetDeclaredCount(uint16_t count) { m_declaredCount = count; }

    std::vector<uint8_t> BuildContainer() const;
    bool BuildPackage(std::vector<uint8_t>& out, const LzmaOptions& options = {}) const;
    bool WritePackage(const std::filesystem::path& path, const LzmaOptions& options = {}) const;

private:
    std::vector<PackageFile> m_files;
    std::optional<uint16_t> m_declaredCount;
};

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Damage a compressed package in the ways a download or a disk can.
namespace damage {
std::vector<uint8_t> Truncated(std::vector<uint8_t> package, size_t keep);
std::vector<uint8_t> BadProperties(std::vector<uint8_t> package);
std::vector<uint8_t> DeclaredSize(std::vector<uint8_t> package, uint64_t size);
std::vector<uint8_t> FlippedByte(std::vector<uint8_t> package, size_t offset);
std::vector<uint8_t> Garbage(size_t size, uint32_t seed);
}  // namespace damage

}  // namespace updatepkg
