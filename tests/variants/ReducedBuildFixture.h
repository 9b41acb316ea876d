// What the reduced reader's start installs, installed for one test and taken back after
// it, so that every test starts from the shared code's defaults.
#pragma once

#include "ReducedBuild.h"

struct ReducedBuildInstalled {
    ReducedBuildInstalled() { InstallReaderBuild(kReducedBuild); }
    ~ReducedBuildInstalled() { InstallReaderBuild(ReaderBuild{}); }
    ReducedBuildInstalled(const ReducedBuildInstalled&) = delete;
    ReducedBuildInstalled& operator=(const ReducedBuildInstalled&) = delete;
};
