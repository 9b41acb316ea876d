/*
 * Switches between the shell's three top screens: the account screen, the main screen and the
 * magazine viewer. Each switch first clears the root board and the router's handler. It then posts
 * delete events for the other live screens instead of deleting them at once, and finally makes the
 * new screen through the factory or the viewer's Open. The shell is a lazily built singleton that
 * registers itself as the controller's screen switch when constructed and unregisters when
 * destroyed.
 */
#include "ReaderShell.h"

#include "AppController.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVMagShow.h"
#include "MainScreen.h"
#include "MainWindow.h"
#include "ScreenFactory.h"
#include "WorkerRequests.h"
#include "UIBoard.h"

#include <string>

namespace {

ReaderShell*& Holder()
{
    // Raw pointer, so the shell lives until ResetForTests deletes it; Instance never frees it.
    static ReaderShell* holder = nullptr;
    return holder;
}

}  // namespace

ReaderShell& ReaderShell::Instance()
{
    ReaderShell*& holder = Holder();
    if (!holder)
        holder = new ReaderShell();
    return *holder;
}

void ReaderShell::ResetForTests()
{
    delete Holder();
    Holder() = nullptr;
}

ReaderShell::ReaderShell()
{
    AppController::SetScreenSwitch(this);
}

ReaderShell::~ReaderShell()
{
    // Each screen is deleted here directly, not posted, because no event will be routed to the
    // shell once it is gone.
    DeleteUserRegScreen();
    DeleteMainScreen();
    DeleteViewerScreen();
    AppController::SetScreenSwitch(nullptr);
}

void ReaderShell::DetachScreens()
{
    UIBoard* root = UIBoard::GetRoot();
    root->ClearChildren();
    root->SetListener(nullptr);
    EventRouter::Instance().SetHandler(nullptr);
}

void ReaderShell::ShowUserRegScreen(int mode, int flag)
{
    // Detaching before the deletes are posted keeps the root board and router from reaching
    // screens that are about to go.
    DetachScreens();
    AppController::Instance().LoadControlSkin();
    // Posted rather than deleted here, so the screen whose handler asked for the switch still
    // exists until that handler returns.
    if (m_viewer)
        PostUiMessage(kEventDeleteViewer, 0, 0);
    if (m_main)
        PostUiMessage(kEventDeleteMain, 0, 0);
    m_userReg = ScreenFactory::MakeUserReg(mode, flag);
}

void ReaderShell::ShowMainScreen(int startArgument)
{
    DetachScreens();
    if (m_viewer)
        PostUiMessage(kEventDeleteViewer, 0, 0);
    if (m_userReg)
        PostUiMessage(kEventDeleteUserReg, 0, 0);
    AppController::Instance().LoadControlSkin();
    m_main = ScreenFactory::MakeMain();
    if (m_main)
        m_main->Init(startArgument);
}

void ReaderShell::OpenMagazine(const char16_t* path, int a, int b, int)
{
    // A null or empty path leaves the current screen up and deletes nothing.
    if (!path || !path[0])
        return;
    const std::u16string copy(path);
    DetachScreens();
    if (m_main)
        PostUiMessage(kEventDeleteMain, 0, 0);
    if (m_userReg)
        PostUiMessage(kEventDeleteUserReg, 0, 0);
    // The control skin is freed for the viewer, while both other switches load it again.
    AppController::Instance().FreeControlSkin();
    m_viewer = KVMagShow::Open(copy.c_str(), a, b);
}

void ReaderShell::DeleteUserRegScreen()
{
    delete m_userReg;
    m_userReg = nullptr;
}

void ReaderShell::DeleteMainScreen()
{
    delete m_main;
    m_main = nullptr;
}

void ReaderShell::DeleteViewerScreen()
{
    delete m_viewer;
    m_viewer = nullptr;
}

void ReaderShell::SaveForQuit()
{
    // With no viewer up, a quit has nothing to keep.
    if (m_viewer)
        m_viewer->SaveForQuit();
}

void ReaderShell::DispatchTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c)
{
    if (m_main)
        m_main->DispatchTick(code, minute, hour, c);
}
