// Turns a package entry's folder and file name into a path below the program folder,
// refusing anything that could lead elsewhere.
#pragma once

#include <filesystem>
#include <string>

namespace renovix {

// folder: '\' or '/' separated, "." parts and empty parts dropped (so ".\" is the program
// folder itself); absolute folders, "..", a drive or stream colon, NUL and invalid UTF-16
// are refused. Answers false on refusal; out is a relative, normalised folder path.
bool MakePackageFolder(const std::u16string& folder, std::filesystem::path& out);
// name: one plain file name (no separator, colon, NUL, "." or ".."), valid UTF-16.
bool MakePackageFileName(const std::u16string& name, std::filesystem::path& out);

}  // namespace renovix
