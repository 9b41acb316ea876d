#include "ReaderMain.h"

#include "AppShell.h"
#include "ScreenMakers.h"
#include "ServiceClientStart.h"
#include "platform/Backend.h"
#include "platform/PlatformText.h"

#include <string>

namespace {

// The reduced build runs on the small Smartphone screens.
constexpr int32_t kReducedWidth = 176;
constexpr int32_t kReducedHeight = 220;
constexpr int kShowNormal = 1;

}  // namespace

int RunReader(BuildProfile profile, int argc, char** argv)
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
    static AppInstance instance;
    instance.profile = profile;
    const int status = WinMain(&instance, nullptr, commandLine.c_str(), kShowNormal);
    FinishServiceClient();
    return status;
}
