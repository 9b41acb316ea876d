// What the headless script's "state" step prints: the program installs a reporter that
// describes its screens as one line of text (the platform layer cannot see them).
#pragma once

#include <string>

namespace plat {

using StateReporter = std::string (*)();

void SetStateReporter(StateReporter reporter);
// The reporter's line, or "no state reporter" when none is installed.
std::string ReportState();

}  // namespace plat
