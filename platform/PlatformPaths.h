// Where the program's files live on the host, and how the program's own paths map
// onto host paths.
//
// The program builds UTF-16 paths with backslashes, the way the phone names files.
// They map onto host paths (UTF-8, '/') at every file call:
//
//  - The program folder is reported as its host path with each '/' written as '\'
//    ("/opt/quillora" -> "\opt\quillora"), so every path under it maps straight back.
//  - The storage card is reported by its name, the last component of the card's host
//    folder ("/media/sd1" -> "sd1"). The program builds "\sd1\Quillora\..." from it;
//    a path whose first component is the card's name maps onto the card folder
//    ("\sd1\Quillora\save" -> "/media/sd1/Quillora/save"). That rule wins over the
//    plain one, so a card should not share its name with the first component of the
//    program folder's path.
//  - Any other path starting with '\' maps by turning each '\' into '/'; a path
//    without a leading '\' stays relative to the current folder.
//
// The program folder defaults to the executable's folder; QUILLORA_PROGRAM_DIR
// overrides it. The storage card is QUILLORA_CARD_DIR, or none. Tests set both by call.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// The program folder in the program's form (no trailing backslash). Answers the
// number of units written, 0 when it does not fit into capacity (terminator included).
size_t GetProgramFolder(char16_t* out, size_t capacity);
// Host path of the program folder.
std::string ProgramFolderHost();
// Tests: use this host folder as the program folder; an empty text goes back to the default.
void SetProgramFolder(const std::string& hostFolder);

// Name of the first storage card; false when there is none or the name does not fit.
bool GetFirstCardName(char16_t* out, size_t capacity);
// Tests: use this host folder as the first storage card; an empty text means no card.
void SetCardFolder(const std::string& hostFolder);
// Tests: back to the card named by the environment (or none).
void ResetCardFolder();

// The user's folder of the programs' run-time files (window registry, locks):
// $XDG_RUNTIME_DIR/quillora, else /tmp/quillora-<uid>.
std::string UserRuntimeFolder();

// Maps a program path onto the host; false for an empty or malformed path.
bool MapPath(const char16_t* path, std::string* host);

}  // namespace plat
