#include "ReducedBuild.h"

#include "NewMagBoard.h"
#include "NewMagBoardReduced.h"

void InstallReducedBuild()
{
}

void InstallReducedScreens()
{
    NewMagBoard::InstallMaker(&NewMagBoardReduced::Make);
}
