// The Pocket PC reader.
#include "FeedsStart.h"
#include "ReaderMain.h"
#include "ServiceClientStart.h"

int main(int argc, char** argv)
{
    StartServiceClient();
    StartFeeds();
    return RunReader(BuildProfile::PocketPc, argc, argv);
}
