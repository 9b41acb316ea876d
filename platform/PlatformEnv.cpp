/*
 * Reads one environment variable, treating an unset variable and an empty one alike as absent.
 */
#include "PlatformEnv.h"

#include <cstdlib>

namespace plat {

bool ReadEnvSetting(const char* name, std::string* value)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return false;
    *value = text;
    return true;
}

}  // namespace plat
