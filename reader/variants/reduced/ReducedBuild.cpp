#include "ReducedBuild.h"

void InstallReducedBuild()
{
}

void InstallReducedScreens()
{
}
