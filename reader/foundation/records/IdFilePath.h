// Paths of the service client's files named by a number: the decimal id and an extension in a
// data folder. A decimal name has no separators, so it always stays inside its folder.
#pragma once

#include <cstdint>

int BuildIdFilePath(int baseKind, int folderKind, uint32_t id, const char16_t* extension, char16_t* out);
