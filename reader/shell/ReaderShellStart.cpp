/*
 * Starts the reader. It fills the first-run settings and then any device id, client word or screen
 * class still missing. It picks a connection unless a starter is installed, and shows the first
 * screen chosen from the stored login. Last, it opens a magazine named on the command line.
 */
#include "ReaderShell.h"

#include "AppController.h"
#include "ConnectionChoice.h"
#include "DataFolders.h"
#include "DeviceId.h"
#include "ServiceHooks.h"
#include "WorkerRequests.h"
#include "ShellBuildTable.h"

#include <cstring>

namespace {

constexpr uint32_t kShortestDeviceId = 9;

}  // namespace

// Maps the screen width to a class number, for example 320 gives 5, while an unlisted width such
// as 240 falls to 4.
uint8_t ScreenClassForWidth(uint16_t width)
{
    switch (width) {
    case 176: return 1;
    case 208: return 3;
    case 320: return 5;
    case 352: return 6;
    case 360: return 7;
    default: return 4;
    }
}

void ReaderShell::ApplyFirstRunDefaults()
{
    Settings& settings = AppController::Instance().GetSettings();
    // Defaults apply only while the connection type is still unset, so later starts keep whatever
    // the user chose.
    if (settings.connectionType != Settings::kConnectionUnset)
        return;
    settings.connectionType = Settings::kConnectionInternet;
    settings.storageChoice = Settings::kStorageCard;
    DataFolders::Instance().GetPrivateSettings()->autoDownload = 1;
    // Both versions start equal to the build table's first version.
    const uint16_t firstVersion = ShellBuildTable::Get().firstVersion;
    settings.installedVersion = firstVersion;
    settings.newestVersion = firstVersion;
}

void ReaderShell::ShowFirstScreen()
{
    AppController& app = AppController::Instance();
    LoginRecord login;
    // With no login record the account screen opens with flag 1; with auto-login the login is
    // requested and the main screen shown without waiting for the answer; otherwise the account
    // screen opens with flag 0.
    if (!DataFolders::Instance().LoadLogin(&login)) {
        app.ShowUserRegScreen(0, 1);  // no account on the device
        return;
    }
    if (DataFolders::Instance().GetPrivateSettings()->autoLogin) {
        ServiceHooks::Worker().RequestLogin(1, login.userId, reinterpret_cast<const char*>(login.password), nullptr);
        app.ShowMainScreen(nullptr, 0, 0, 1);
        return;
    }
    app.ShowUserRegScreen(0, 0);
}

void ReaderShell::StartApplication(const char16_t* commandLine)
{
    AppController& app = AppController::Instance();
    Settings& settings = app.GetSettings();
    const ConnectionStarter starter = GetConnectionStarter();
    if (starter)
        starter();
    ApplyFirstRunDefaults();
    // strnlen is bounded by the field size, so an unterminated id is measured only up to it;
    // anything under 9 characters is read afresh.
    if (strnlen(settings.deviceId, Settings::kDeviceIdSize) < kShortestDeviceId)
        ReadDeviceId(settings.deviceId);
    if (settings.clientWord == 0)
        settings.clientWord = ShellBuildTable::Get().firstClientWord;
    if (settings.screenClass == 0) {
        uint16_t w = 0, h = 0;
        app.GetScreenSize(&w, &h);
        settings.screenClass = ScreenClassForWidth(w);
    }
    settings.onlineState = Settings::kOnlineStart;
    // The connection type is chosen here only when no starter ran above.
    if (!starter)
        ChooseConnectionType();
    ShowFirstScreen();
    if (!commandLine || !commandLine[0])
        return;
    LoginRecord login;
    // When the build requires a login, a missing login record skips the magazine, and the first
    // screen already shown stays up.
    if (ShellBuildTable::Get().openNeedsLogin && !DataFolders::Instance().LoadLogin(&login))
        return;
    app.OpenMagazine(commandLine, 0, 0, 0);
}
