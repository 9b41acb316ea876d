// What the headless script's "state" step prints: the program installs a reporter that
// describes its screens as one line of text (the platform layer cannot see them).
#pragma once

#include <string>

namespace plat {

using StateReporter = std::string (*)();

void SetStateReporter(StateReporter reporter);
// The reporter's line, or "no state reporter" when none is installed.
std::string ReportState();

// Appends an item to a list in a state line, the separator before it where `separated`
// (every item but the first). Appended piece by piece rather than as "," + item, which
// builds a second string and, optimised, makes this compiler warn of overlapping copies.
inline void AppendListed(std::string& list, bool separated, const char* separator, const std::string& item)
{
    if (separated)
        list += separator;
    list += item;
}

}  // namespace plat
