// The Pocket PC reader.
#include "FeedsStart.h"
#include "ReaderMain.h"
#include "RssStart.h"
#include "ServiceClientStart.h"
#include "SystemMessagesStart.h"

int main(int argc, char** argv)
{
    StartServiceClient();
    StartFeeds();
    StartSystemMessages();
    InstallRssScreens();
    return RunReader(BuildProfile::PocketPc, argc, argv);
}
