// The one place that knows every top screen: it makes and deletes the account screen, the
// main screens and the viewer, switches between them with deferred deletions (the old
// screen goes only once the handler that asked for the switch has returned), starts the
// application and hands the clock tick on. It installs itself as the controller's
// screen switch, so lower libraries ask for a switch without knowing the screens.
#pragma once

#include "ScreenSwitch.h"

#include <cstdint>

class KVMagShow;
class MainScreen;
class UIBoard;

uint8_t ScreenClassForWidth(uint16_t width);

class ReaderShell : public ScreenSwitch {
public:
    static ReaderShell& Instance();
    // Tests: delete the screens and forget the shell.
    static void ResetForTests();

    ReaderShell(const ReaderShell&) = delete;
    ReaderShell& operator=(const ReaderShell&) = delete;

    // Settings defaults, device id, screen class, connection choice, login record and
    // the first screen; then the magazine of the command line, when one is given.
    void StartApplication(const char16_t* commandLine);

    void ShowUserRegScreen(int mode, int flag) override;
    void ShowMainScreen(int startArgument) override;
    void OpenMagazine(const char16_t* path, int a, int b, int c) override;
    void DeleteUserRegScreen() override;
    void DeleteMainScreen() override;
    void DeleteViewerScreen() override;
    void DispatchTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c) override;

    // Before the reader ends on a close from the window system: what the quit keeps of the
    // top screen is kept.
    void SaveForQuit();

    UIBoard* GetUserRegScreen() const { return m_userReg; }
    MainScreen* GetMainScreen() const { return m_main; }
    KVMagShow* GetViewerScreen() const { return m_viewer; }

private:
    ReaderShell();
    ~ReaderShell() override;
    // Clears the root board and the router's handler before a screen switch.
    void DetachScreens();
    void ApplyFirstRunDefaults();
    void ShowFirstScreen();

    UIBoard* m_userReg = nullptr;
    MainScreen* m_main = nullptr;
    KVMagShow* m_viewer = nullptr;
};
