// The Smartphone reader.
#include "FeedsStart.h"
#include "ReaderMain.h"
#include "RssStart.h"
#include "ServiceClientStart.h"
#include "SmartphoneBuild.h"
#include "SystemMessagesStart.h"

int main(int argc, char** argv)
{
    InstallReaderBuild(kSmartphoneBuild);
    StartServiceClient();
    StartFeeds();
    StartSystemMessages();
    InstallRssScreens();
    return RunReader(kSmartphoneBuild, argc, argv);
}
