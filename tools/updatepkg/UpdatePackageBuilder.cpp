/*
 * Collects files in memory and lays them out as a little-endian container: a zero u16, a u16 file
 * count, then for each file its folder and name as counted UTF-16 and a u32 byte length followed
 * by the bytes. BuildPackage compresses that container with CompressLzmaAlone, and WritePackage
 * writes the result through WriteBytes. The damage functions take an already compressed package by
 * value and return a changed copy, for feeding a reader bad input.
 */
#include "UpdatePackageBuilder.h"

#include <fstream>
#include <iterator>

namespace updatepkg {

namespace {

// The low byte comes first, so 0x1234 is stored as 34 12.
void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, static_cast<uint16_t>(value));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

// The count is of UTF-16 units, not bytes; u"bench" is written as 05 00 followed by ten bytes.
void PutName(std::vector<uint8_t>& out, const std::u16string& name)
{
    PutU16(out, static_cast<uint16_t>(name.size()));
    for (char16_t unit : name)
        PutU16(out, static_cast<uint16_t>(unit));
}

}  // namespace

void UpdatePackageBuilder::Add(std::u16string folder, std::u16string name, std::vector<uint8_t> data)
{
    m_files.push_back({std::move(folder), std::move(name), std::move(data)});
}

bool UpdatePackageBuilder::AddFile(std::u16string folder, std::u16string name, const std::filesystem::path& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here, so only bad() marks a read error; the size
    // limit matches the u32 length field written in BuildContainer.
    if (in.bad() || data.size() > UINT32_MAX)
        return false;
    Add(std::move(folder), std::move(name), std::move(data));
    return true;
}

std::vector<uint8_t> UpdatePackageBuilder::BuildContainer() const
{
    std::vector<uint8_t> out;
    PutU16(out, 0);
    // A count set through SetDeclaredCount wins over the real number of entries, which is cut to
    // 16 bits.
    PutU16(out, m_declaredCount.value_or(static_cast<uint16_t>(m_files.size())));
    for (const auto& file : m_files) {
        PutName(out, file.folder);
        PutName(out, file.name);
        PutU32(out, static_cast<uint32_t>(file.data.size()));
        out.insert(out.end(), file.data.begin(), file.data.end());
    }
    return out;
}

bool UpdatePackageBuilder::BuildPackage(std::vector<uint8_t>& out, const LzmaOptions& options) const
{
    return CompressLzmaAlone(BuildContainer(), out, options);
}

bool UpdatePackageBuilder::WritePackage(const std::filesystem::path& path, const LzmaOptions& options) const
{
    std::vector<uint8_t> package;
    return BuildPackage(package, options) && WriteBytes(path, package);
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before checking means an error while flushing the last bytes also answers false.
    out.close();
    return !out.fail();
}

namespace damage {

std::vector<uint8_t> Truncated(std::vector<uint8_t> package, size_t keep)
{
    if (keep < package.size())
        package.resize(keep);
    return package;
}

std::vector<uint8_t> BadProperties(std::vector<uint8_t> package)
{
    // An empty package comes back unchanged.
    if (!package.empty())
        package[0] = 225;  // lc/lp/pb past their ranges
    return package;
}

std::vector<uint8_t> DeclaredSize(std::vector<uint8_t> package, uint64_t size)
{
    // Bytes 5 to 12 hold the 64-bit size after the property byte and the four dictionary bytes.
    // Writing stops at the end of a short package; size 0x100 sets byte 6 to 1 and the other seven
    // bytes to 0.
    for (int i = 0; i < 8 && 5 + i < static_cast<int>(package.size()); ++i)
        package[5 + i] = static_cast<uint8_t>(size >> (8 * i));
    return package;
}

std::vector<uint8_t> FlippedByte(std::vector<uint8_t> package, size_t offset)
{
    // XOR with 0xFF inverts every bit of that byte; an offset past the end changes nothing.
    if (offset < package.size())
        package[offset] ^= 0xFF;
    return package;
}

std::vector<uint8_t> Garbage(size_t size, uint32_t seed)
{
    std::vector<uint8_t> out(size);
    for (auto& b : out) {
        // A linear congruential step, so the same seed always gives the same bytes; each byte is
        // taken from the top 8 bits of the state.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

}  // namespace damage

}  // namespace updatepkg
