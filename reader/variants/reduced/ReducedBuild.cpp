#include "ReducedBuild.h"

#include "DownloadBoardMaker.h"
#include "NewMagBoard.h"
#include "NewMagBoardReduced.h"
#include "downUIBoardReduced.h"

void InstallReducedBuild()
{
}

void InstallReducedScreens()
{
    NewMagBoard::InstallMaker(&NewMagBoardReduced::Make);
    InstallDownloadBoardMaker(&downUIBoardReduced::Make);
}
