/*
 * Parses the package in order through ReadBytes, which checks the position against the file size
 * so that no read or entry runs past the end. Open reads every entry header and skips each entry's
 * data by seeking. It answers 1 only when every name is safe and HasConflicts finds no clash.
 * CopyData later seeks back to an entry's recorded offset and streams its bytes.
 */
#include "UpdateContainer.h"

#include <set>

#include "PackagePath.h"

namespace renovix {

int UpdateContainer::Open(const std::filesystem::path& path)
{
    m_entries.clear();
    m_position = 0;
    std::error_code ec;
    // The size is taken first so that every later bound check has a limit; on a failed size or
    // open, the entry list stays empty.
    m_size = std::filesystem::file_size(path, ec);
    if (ec || !m_file.Open(path, "rb"))
        return 0;
    uint16_t ignored = 0;
    uint16_t count = 0;
    if (!ReadU16(ignored) || !ReadU16(count))
        return 0;
    for (uint16_t i = 0; i < count; ++i) {
        ContainerEntry entry;
        if (!ReadEntry(entry))
            return 0;
        m_entries.push_back(std::move(entry));
    }
    return HasConflicts() ? 0 : 1;
}

bool UpdateContainer::ReadBytes(void* to, size_t count)
{
    // The check compares against the remaining bytes so the sum cannot overflow; m_position never
    // passes m_size.
    if (count > m_size - m_position)
        return false;
    if (count > 0 && std::fread(to, 1, count, m_file.Get()) != count)
        return false;
    m_position += count;
    return true;
}

bool UpdateContainer::ReadU16(uint16_t& value)
{
    uint8_t b[2];
    if (!ReadBytes(b, 2))
        return false;
    // Little-endian: the bytes 34 12 give 0x1234.
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool UpdateContainer::ReadU32(uint32_t& value)
{
    uint8_t b[4];
    if (!ReadBytes(b, 4))
        return false;
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool UpdateContainer::ReadName(std::u16string& name)
{
    uint16_t length = 0;
    if (!ReadU16(length))
        return false;
    // The length counts UTF-16 units of two bytes each; a length of zero gives an empty name.
    name.resize(length);
    for (auto& unit : name) {
        uint16_t value = 0;
        if (!ReadU16(value))
            return false;
        unit = static_cast<char16_t>(value);
    }
    return true;
}

bool UpdateContainer::ReadEntry(ContainerEntry& entry)
{
    std::filesystem::path file;
    if (!ReadName(entry.folderName) || !ReadName(entry.fileName) || !ReadU32(entry.size))
        return false;
    if (!MakePackageFolder(entry.folderName, entry.folder) || !MakePackageFileName(entry.fileName, file))
        return false;
    entry.relative = entry.folder / file;
    // The data starts right after the size field; it is skipped by seeking, not read.
    entry.dataOffset = m_position;
    if (entry.size > m_size - m_position)
        return false;
    m_position += entry.size;
    return std::fseek(m_file.Get(), static_cast<long>(m_position), SEEK_SET) == 0;
}

// Two entries for one file would back up the new copy over the old one; a file that is
// also another entry's folder cannot be both.
bool UpdateContainer::HasConflicts() const
{
    std::set<std::filesystem::path> files;
    std::set<std::filesystem::path> folders;
    for (const auto& entry : m_entries) {
        if (!files.insert(entry.relative).second)
            return true;
        // Every ancestor folder is recorded, so folder a/b adds both a/b and a.
        for (auto folder = entry.folder; !folder.empty(); folder = folder.parent_path())
            folders.insert(folder);
    }
    for (const auto& file : files)
        if (folders.count(file))
            return true;
    return false;
}

int UpdateContainer::CopyData(const ContainerEntry& entry, std::FILE* out)
{
    if (std::fseek(m_file.Get(), static_cast<long>(entry.dataOffset), SEEK_SET) != 0)
        return 0;
    // Copies in 64 KiB chunks: a 70000-byte entry is copied as 65536 bytes, then 4464.
    std::vector<char> buffer(1 << 16);
    uint64_t left = entry.size;
    while (left > 0) {
        const size_t chunk = left < buffer.size() ? static_cast<size_t>(left) : buffer.size();
        if (std::fread(buffer.data(), 1, chunk, m_file.Get()) != chunk)
            return 0;
        if (std::fwrite(buffer.data(), 1, chunk, out) != chunk)
            return 0;
        left -= chunk;
    }
    return 1;
}

}  // namespace renovix
