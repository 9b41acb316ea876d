/*
 * Wires the concrete screens into the shared shell. The account maker builds a KVUserReg, the main
 * maker defers to KVMain::Make, the clock timer gets its start and stop calls, and the platform's
 * state reporter gets DescribeScreens.
 */
#include "ScreenMakers.h"

#include "AppShell.h"
#include "ClockTimer.h"
#include "EventCodes.h"
#include "KVMain.h"
#include "KVUserReg.h"
#include "ScreenFactory.h"
#include "ScreenStateReport.h"
#include "platform/StateReport.h"

namespace {

UIBoard* MakeUserReg(int mode, int flag)
{
    return new KVUserReg(mode, flag);
}

MainScreen* MakeMain()
{
    return KVMain::Make();
}

uintptr_t StartClock()
{
    return StartClockTimer(kClockTimerId, kClockTimerInterval);
}

}  // namespace

void InstallScreens()
{
    ScreenFactory::SetMakers(&MakeUserReg, &MakeMain);
    ClockTimer::SetCalls(&StartClock, &StopClockTimer);
    plat::SetStateReporter(&DescribeScreens);
}
