// What every reader build's main does: the command line in the program's form, then
// the shell's entry.
#pragma once

#include "BuildProfile.h"

// installBuildScreens, when given, runs after the shared screens' makers are installed,
// so that a build's own screens take their place.
int RunReader(BuildProfile profile, int argc, char** argv, void (*installBuildScreens)() = nullptr);
