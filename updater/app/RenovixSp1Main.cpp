// Renovix, the first Smartphone build.
#include "UpdaterProgram.h"

int main()
{
    return renovix::WinMain(renovix::ProfileOf(renovix::UpdaterBuild::kSmartphone1));
}
