// The short text a sample magazine is described in (see the program's --help).
#pragma once

#include "MagModel.h"

#include <string>

namespace mag {

extern const char* const kDescriptionHelp;

// Fills out from the description; 0 with a message naming the line on a mistake.
int ParseDescription(const std::string& text, Magazine* out, std::string* error);
std::u16string Utf8ToUtf16(const std::string& s);

}  // namespace mag
