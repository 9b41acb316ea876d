// The reduced Smartphone reader.
#include "ReaderMain.h"
#include "ReducedBuild.h"
#include "ServiceClientStart.h"

int main(int argc, char** argv)
{
    // The reduced build carries no feeds.
    InstallReaderBuild(kReducedBuild);
    StartServiceClient();
    return RunReader(kReducedBuild, argc, argv);
}
