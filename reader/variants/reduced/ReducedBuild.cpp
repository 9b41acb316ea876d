#include "ReducedBuild.h"

#include "HighLevelReduced.h"

void InstallReducedBuild()
{
    // One option board of the small screen, whichever menu item opens it.
    HighLevel::InstallMaker(&HighLevelReduced::Make);
}

void InstallReducedScreens()
{
}
