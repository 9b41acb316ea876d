// The Smartphone reader.
#include "FeedsStart.h"
#include "HighLevel.h"
#include "KVMagAddMark.h"
#include "KVUserRegSmartphone.h"
#include "ReaderMain.h"
#include "RssStart.h"
#include "ScreenFactory.h"
#include "ServiceClientStart.h"
#include "SystemMessagesStart.h"

namespace {

void InstallSmartphoneScreens()
{
    ScreenFactory::SetUserRegMaker(&KVUserRegSmartphone::Make);
}

}  // namespace

int main(int argc, char** argv)
{
    StartServiceClient();
    StartFeeds();
    StartSystemMessages();
    InstallRssScreens();
    // Keys and soft keys only: no input-method chooser in the dialogs, and a clock on every
    // option page.
    KVMagAddMark::InstallBuildTable(KVMagAddMark::kSmartphone);
    HighLevel::InstallBuildTable(HighLevel::kSmartphone);
    return RunReader(BuildProfile::Smartphone, argc, argv, &InstallSmartphoneScreens);
}
