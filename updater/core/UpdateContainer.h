// The unpacked update package: 2 bytes not interpreted, a 16-bit file count, then per file
// a UTF-16 folder and file name with 16-bit lengths, a 32-bit size and the data.
// Open reads and checks every entry before anyone acts on one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "StdioFile.h"

namespace renovix {

struct ContainerEntry {
    std::u16string folderName;
    std::u16string fileName;
    std::filesystem::path folder;    // relative to the program folder, normalised
    std::filesystem::path relative;  // folder / file name
    uint64_t dataOffset = 0;
    uint32_t size = 0;
};

class UpdateContainer {
public:
    // 1 when the whole container is well formed: every entry lies inside the file, every
    // name is safe, and no two entries name the same file or a file and a folder alike.
    int Open(const std::filesystem::path& path);
    void Close() { m_file.Close(); }

    const std::vector<ContainerEntry>& Entries() const { return m_entries; }
    uint16_t Count() const { return static_cast<uint16_t>(m_entries.size()); }
    // Copies the entry's data to out; 1 when every byte was read and written.
    int CopyData(const ContainerEntry& entry, std::FILE* out);

private:
    bool ReadBytes(void* to, size_t count);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadName(std::u16string& name);
    bool ReadEntry(ContainerEntry& entry);
    bool HasConflicts() const;

    StdioFile m_file;
    uint64_t m_size = 0;
    uint64_t m_position = 0;
    std::vector<ContainerEntry> m_entries;
};

}  // namespace renovix
