// The file operations the updater performs on the program folder, in one place so that
// a test can make any one of them fail. Nothing here follows a symbolic link.
#pragma once

#include <filesystem>
#include <vector>

namespace renovix {

class UpdateContainer;
struct ContainerEntry;

enum class FileKind { kNone, kFile, kFolder, kLink, kOther };

class UpdateFileSystem {
public:
    virtual ~UpdateFileSystem() = default;

    // The process-wide host implementation.
    static UpdateFileSystem& Host();

    virtual FileKind Kind(const std::filesystem::path& path);
    virtual std::filesystem::perms Permissions(const std::filesystem::path& path);
    // Makes one folder (its parent must exist) with exactly these permission bits.
    virtual bool MakeFolder(const std::filesystem::path& path, std::filesystem::perms perms);
    // Renames, replacing a file at the destination; fails across file systems.
    virtual bool Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // A missing file counts as removed.
    virtual bool RemoveFile(const std::filesystem::path& path);
    virtual bool RemoveEmptyFolder(const std::filesystem::path& path);
    // Removes a folder and everything in it; links are removed, never followed.
    virtual bool RemoveTree(const std::filesystem::path& path);
    // Plain files below root, as paths relative to it; links are neither listed nor entered.
    virtual std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& root);
    // Creates a file that must not exist yet, fills it with the entry's data and gives it
    // these permission bits; false unless every byte reached the file.
    virtual bool WriteFile(const std::filesystem::path& path, UpdateContainer& container,
                           const ContainerEntry& entry, std::filesystem::perms perms);
};

}  // namespace renovix
