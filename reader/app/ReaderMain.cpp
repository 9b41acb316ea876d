#include "ReaderMain.h"

#include "AppShell.h"
#include "ScreenMakers.h"
#include "ServiceClientStart.h"
#include "platform/Backend.h"
#include "platform/PlatformText.h"

#include <cstdlib>
#include <string>

namespace {

// The reduced build runs on the small Smartphone screens.
constexpr int32_t kReducedWidth = 176;
constexpr int32_t kReducedHeight = 220;
constexpr int kShowNormal = 1;

}  // namespace

int RunReader(BuildProfile profile, int argc, char** argv, void (*installBuildScreens)())
{
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined += ' ';
        joined += argv[i];
    }
    std::u16string commandLine;
    plat::Utf8ToUtf16(joined, &commandLine);
    if (profile == BuildProfile::Reduced)
        plat::SetScreenSize(kReducedWidth, kReducedHeight);
    InstallScreens();
    if (installBuildScreens)
        installBuildScreens();
    static AppInstance instance;
    instance.profile = profile;
    const int status = WinMain(&instance, nullptr, commandLine.c_str(), kShowNormal);
    // The worker must not run while the process takes its objects down. One stuck in a
    // network wait past the grace time is left behind: the process ends at once instead.
    if (!StopServiceClient())
        std::_Exit(status);
    return status;
}
