// What every reader build's main does: the command line in the program's form, then
// the shell's entry.
#pragma once

#include "ReaderBuild.h"

// The build's screen size and its account screen's maker (which the shell makes) are
// installed here, after the shared screens' makers; its other tables and makers are
// installed by InstallReaderBuild before the worker starts.
int RunReader(const ReaderBuild& build, int argc, char** argv);
