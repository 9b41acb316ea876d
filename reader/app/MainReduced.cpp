// The reduced Smartphone reader.
#include "KVUserRegReduced.h"
#include "ReaderMain.h"
#include "ReducedBuild.h"
#include "ScreenFactory.h"
#include "ServiceClientStart.h"

namespace {

// The shell, which holds the screen factory, lies above the build's own library: the
// makers of the build's own screens are handed to it here.
void InstallReducedBuildScreens()
{
    InstallReducedScreens();
    ScreenFactory::SetUserRegMaker(&KVUserRegReduced::Make);
}

}  // namespace

int main(int argc, char** argv)
{
    // The reduced build carries no feeds.
    InstallReducedBuild();
    StartServiceClient();
    return RunReader(BuildProfile::Reduced, argc, argv, &InstallReducedBuildScreens);
}
