// The Pocket PC reader: the shared code's own tables and screens.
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
    return RunReader(ReaderBuild{}, argc, argv);
}
