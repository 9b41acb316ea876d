#include "ScreenMakers.h"

#include "KVUserReg.h"
#include "ScreenFactory.h"

namespace {

UIBoard* MakeUserReg(int mode, int flag)
{
    return new KVUserReg(mode, flag);
}

}  // namespace

void InstallScreens()
{
    ScreenFactory::SetMakers(&MakeUserReg, nullptr);
}
