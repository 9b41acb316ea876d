// What every reader build's main does: the command line in the program's form, then
// the shell's entry.
#pragma once

#include "BuildProfile.h"

int RunReader(BuildProfile profile, int argc, char** argv);
