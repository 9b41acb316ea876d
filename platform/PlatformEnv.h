// The one place where the programs read their settings from the environment
// (the QUILLORA_ variables). Everything above the platform layer asks the layer's
// services instead, so tests can set each value through a C++ call.
#pragma once

#include <string>

namespace plat {

// Answers true and the value when the variable is set to a non-empty text.
bool ReadEnvSetting(const char* name, std::string* value);

}  // namespace plat
