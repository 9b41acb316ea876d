/*
 * Implements the updater's file operations with the error-code overloads of std::filesystem, so
 * failures come back as false rather than exceptions. Type checks use symlink_status, so a link is
 * reported as kLink and never judged by its target. The remove and write operations check the kind
 * first, or rely on calls that act on the link itself.
 */
#include "UpdateFileSystem.h"

#include "StdioFile.h"
#include "UpdateContainer.h"

namespace fs = std::filesystem;

namespace renovix {

UpdateFileSystem& UpdateFileSystem::Host()
{
    static UpdateFileSystem host;
    return host;
}

FileKind UpdateFileSystem::Kind(const fs::path& path)
{
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    switch (status.type()) {
    case fs::file_type::not_found: return FileKind::kNone;
    case fs::file_type::regular: return FileKind::kFile;
    case fs::file_type::directory: return FileKind::kFolder;
    case fs::file_type::symlink: return FileKind::kLink;
    // Other types count as kOther, and so does type none, the result when a status cannot be read.
    default: return FileKind::kOther;
    }
}

fs::perms UpdateFileSystem::Permissions(const fs::path& path)
{
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec || status.type() != fs::file_type::regular)
        return fs::perms::unknown;
    // Only the permission bits are kept; anything other than a regular file answers unknown.
    return status.permissions() & fs::perms::mask;
}

bool UpdateFileSystem::MakeFolder(const fs::path& path, fs::perms perms)
{
    std::error_code ec;
    // create_directory answers false when the name already exists, so an existing folder or link
    // there fails the call.
    if (!fs::create_directory(path, ec) || ec)
        return false;
    // Replacing sets exactly the given bits, whatever mask applied when the folder was created.
    fs::permissions(path, perms, fs::perm_options::replace, ec);
    return !ec;
}

bool UpdateFileSystem::Move(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool UpdateFileSystem::RemoveFile(const fs::path& path)
{
    std::error_code ec;
    // Folders are refused. A link, even one to a folder, is kLink, so the link itself is removed.
    if (Kind(path) == FileKind::kFolder)
        return false;
    // remove on a missing path reports no error, so a missing file counts as removed.
    fs::remove(path, ec);
    return !ec;
}

bool UpdateFileSystem::RemoveEmptyFolder(const fs::path& path)
{
    std::error_code ec;
    if (Kind(path) != FileKind::kFolder)
        return false;
    // remove sets an error on a folder that is not empty, so only an empty folder goes.
    fs::remove(path, ec);
    return !ec;
}

bool UpdateFileSystem::RemoveTree(const fs::path& path)
{
    // remove_all takes a link itself away and does not descend through one.
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

std::vector<fs::path> UpdateFileSystem::ListFiles(const fs::path& root)
{
    std::vector<fs::path> files;
    if (Kind(root) != FileKind::kFolder)
        return files;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // The first error ends the walk, and the files found up to then are returned.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->symlink_status(ec).type() == fs::file_type::regular)
            files.push_back(it->path().lexically_relative(root));
    }
    return files;
}

bool UpdateFileSystem::WriteFile(const fs::path& path, UpdateContainer& container,
                                 const ContainerEntry& entry, fs::perms perms)
{
    // "x": an existing name, a planted link included, makes the create fail.
    StdioFile out(path, "wbx");
    if (!out.Get())
        return false;
    const bool copied = container.CopyData(entry, out.Get()) == 1;
    // The close result is checked before the copy result, so the handle is closed on every path.
    if (!out.Close() || !copied)
        return false;
    // unknown means the bits the file got when it was created are kept.
    if (perms == fs::perms::unknown)
        return true;
    std::error_code ec;
    fs::permissions(path, perms, fs::perm_options::replace, ec);
    return !ec;
}

}  // namespace renovix
