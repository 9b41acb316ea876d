// "update.txt" in the program folder: the reader's window title, then its executable name,
// as two whitespace-separated words. No program writes it; each missing word takes its default.
#pragma once

#include <filesystem>
#include <string>

namespace renovix {

struct UpdateInfo {
    std::u16string title;
    std::u16string executable;
};

// Reads at most a few KB: a larger or undecodable file counts as missing. UTF-8 or, with
// its byte-order mark, UTF-16LE; a byte-order mark is never part of a word. The executable
// must be a plain file name in the program folder, else the default is used.
UpdateInfo ReadUpdateInfo(const std::filesystem::path& programFolder);

}  // namespace renovix
