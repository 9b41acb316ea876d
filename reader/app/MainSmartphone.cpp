// The Smartphone reader.
#include "FeedsStart.h"
#include "KVMagAddMark.h"
#include "KVUserRegSmartphone.h"
#include "ReaderMain.h"
#include "ScreenFactory.h"
#include "ServiceClientStart.h"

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
    // No pen and no input panel: the dialogs offer no input methods.
    KVMagAddMark::InstallBuildTable(KVMagAddMark::kSmartphone);
    return RunReader(BuildProfile::Smartphone, argc, argv, &InstallSmartphoneScreens);
}
