#include "ReaderMain.h"

#include "AppShell.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "ServiceClientStart.h"
#include "platform/Backend.h"
#include "platform/EndSignals.h"
#include "platform/PlatformText.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kShowNormal = 1;

// The command line as the program's entry takes it: the arguments joined by spaces.
std::u16string JoinCommandLine(int argc, char** argv)
{
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined += ' ';
        joined += argv[i];
    }
    std::u16string commandLine;
    plat::Utf8ToUtf16(joined, &commandLine);
    return commandLine;
}

}  // namespace

int RunReader(const ReaderBuild& build, FeatureStart features, int argc, char** argv)
{
    // Before any thread starts, so that every thread holds them for the one that watches.
    plat::CloseWindowOnEndSignals();
    // The tables and hooks below the shell are in place before the worker can start.
    InstallReaderBuild(build);
    StartServiceClient();
    if (features)
        features();
    const std::u16string commandLine = JoinCommandLine(argc, argv);
    if (build.screenW > 0 && build.screenH > 0)
        plat::SetScreenSize(build.screenW, build.screenH);
    InstallScreens();
    if (build.userRegMaker)
        ScreenFactory::SetUserRegMaker(build.userRegMaker);
    static AppInstance instance;
    const int status = WinMain(&instance, nullptr, commandLine.c_str(), kShowNormal);
    // The worker must not run while the process takes its objects down. One stuck in a
    // network wait past the grace time is left behind: the process ends at once instead.
    if (!StopServiceClient())
        std::_Exit(status);
    return status;
}
