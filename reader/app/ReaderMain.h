// The one call every reader build's main makes: the build's description in, the program's
// exit code out.
#pragma once

#include "ReaderBuild.h"

// What a build starts beyond the shared code (the feeds, in the builds that carry them);
// null for none.
using FeatureStart = void (*)();

// Installs everything build differs in (its tables, hooks and makers below the shell, then
// the service client and features, then its screen size and account screen's maker after
// the shared screens' makers), hands the command line to the shell's entry, and stops the
// worker when the window has gone. ReaderBuild{} is the Pocket PC build.
int RunReader(const ReaderBuild& build, FeatureStart features, int argc, char** argv);
