// Reads a magazine file back into a Magazine through the reader's own format code, so that a
// built file can be compared with its description and every block kind is exercised.
#pragma once

#include "MagModel.h"

#include <string>

namespace mag {

// Fills out with what the reader takes from the file. 0 when the file is not a magazine or a
// present page's record is unusable (problem says which); the rest is still read.
int ReadBack(const uint8_t* data, size_t size, Magazine* out, std::string* problem);

}  // namespace mag
