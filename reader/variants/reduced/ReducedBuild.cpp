#include "ReducedBuild.h"

#include "DrawHelpers.h"
#include "KVMagBuildTable.h"
#include "LayoutTable.h"
#include "ReducedPainters.h"
#include "ShellBuildTable.h"
#include "SkinCellTable176.h"
#include "SkinLoader.h"

void InstallReducedBuild()
{
    // The shell's first-run values, its exit purge and its message loop.
    ShellBuildTable::Install(ShellBuildTable::kReduced);
    // The 176 x 220 screen: its layout rectangles, frame, bottom bar and control sheet.
    LayoutTable::InstallBuildRects(LayoutTable::kReduced);
    FramePainters painters;
    painters.frame = &DrawScreenFrame176;
    painters.bottomBar = &DrawBottomBar176;
    InstallFramePainters(painters);
    SkinLoader::InstallControlCells(skin::kReducedControlCells, skin::kReducedControlCellCount);
    // Pages in the small screen's 3:4 picture box, elements with their aspect kept.
    KVMagBuildTable::Install(KVMagBuildTable::kReduced);
}

void InstallReducedScreens()
{
}
