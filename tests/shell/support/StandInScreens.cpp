/*
 * These makers allocate the StandInUserReg and StandInMain screens with new, and
 * InstallStandInScreens registers both with ScreenFactory.
 */
#include "StandInScreens.h"

#include "ScreenFactory.h"
#include "StandInMain.h"
#include "StandInUserReg.h"

UIBoard* MakeStandInUserReg(int mode, int flag)
{
    return new StandInUserReg(mode, flag);
}

MainScreen* MakeStandInMain()
{
    return new StandInMain();
}

void InstallStandInScreens()
{
    ScreenFactory::SetMakers(&MakeStandInUserReg, &MakeStandInMain);
}
