// What the reduced reader's start installs, installed for one test and taken back after
// it, so that every test starts from the shared code's defaults.
#pragma once

#include "DrawHelpers.h"
#include "KVFile.h"
#include "KVMagBuildTable.h"
#include "LayoutTable.h"
#include "ReducedBuild.h"
#include "ShellBuildTable.h"
#include "SkinLoader.h"

struct ReducedBuildInstalled {
    ReducedBuildInstalled() { InstallReducedBuild(); }
    ~ReducedBuildInstalled()
    {
        ShellBuildTable::Install(ShellBuildTable::kFull);
        KVFile::SetCloseRule(KVFile::kCloseAlwaysAnswers1);
        LayoutTable::InstallBuildRects(LayoutTable::kPocketPc);
        InstallFramePainters(FramePainters{});
        SkinLoader::InstallControlCells(nullptr, 0);
        KVMagBuildTable::Install(KVMagBuildTable::kFull);
    }
    ReducedBuildInstalled(const ReducedBuildInstalled&) = delete;
    ReducedBuildInstalled& operator=(const ReducedBuildInstalled&) = delete;
};
