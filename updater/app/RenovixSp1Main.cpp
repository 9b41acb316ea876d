// Renovix, the first Smartphone build.
#include "UpdaterProgram.h"

int main()
{
    return renovix::WinMain(renovix::UpdaterProfile{renovix::UpdaterBuild::kSmartphone1});
}
