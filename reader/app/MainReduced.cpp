// The reduced Smartphone reader.
#include "ReaderMain.h"
#include "ReducedBuild.h"
#include "ServiceClientStart.h"

int main(int argc, char** argv)
{
    // The reduced build carries no feeds.
    InstallReducedBuild();
    StartServiceClient();
    return RunReader(BuildProfile::Reduced, argc, argv, &InstallReducedScreens);
}
