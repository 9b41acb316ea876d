// The Smartphone reader.
#include "FeedsStart.h"
#include "HighLevel.h"
#include "ReaderMain.h"
#include "ServiceClientStart.h"

int main(int argc, char** argv)
{
    StartServiceClient();
    StartFeeds();
    // Keys and soft keys only: no input-method chooser, and a clock on every option page.
    HighLevel::InstallBuildTable(HighLevel::kSmartphone);
    return RunReader(BuildProfile::Smartphone, argc, argv);
}
