// The download board's owner side: the live screen manager lends it its routed-message
// handler and its main menu's busy indicator.
#include "DownloadBoardHost.h"
#include "DownloadBoardMaker.h"
#include "EventCodes.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "downUIBoard.h"

namespace {

// Looks up the manager on every call, and each busy or row call first checks it for null;
// GetSwitchHandler returns it unchecked. Busy starts go to the manager's main menu, while steps
// and stops go to the manager.
class ManagerHost : public DownloadBoardHost {
public:
    SysMSGInterface* GetSwitchHandler() override { return KVMain::GetInstance(); }
    void StartBusy(const char16_t* text) override
    {
        KVMain* main = KVMain::GetInstance();
        if (main && main->GetMainMenu())
            main->GetMainMenu()->StartBusyAnimation(text);
    }
    void StepBusy() override
    {
        if (KVMain* main = KVMain::GetInstance())
            main->StepBusyAnimation();
    }
    void StopBusy() override
    {
        if (KVMain* main = KVMain::GetInstance())
            main->StopBusyAnimation();
    }
    int GetStoredMessageRow() override
    {
        KVMain* main = KVMain::GetInstance();
        // With no manager, the stored message row reads as 0.
        return main ? main->GetMessageRow() : 0;
    }
};

ManagerHost g_host;

downUIBoard* MakePocketPcBoard(DownloadBoardHost* host, int type, int variant)
{
    return new downUIBoard(host, type, variant);
}

DownloadBoardFactory g_factory = &MakePocketPcBoard;

}  // namespace

void InstallDownloadBoardMaker(DownloadBoardFactory factory)
{
    // A null factory puts back the built-in maker, so g_factory is never null when
    // MakeDownloadBoard calls it.
    g_factory = factory ? factory : &MakePocketPcBoard;
}

downUIBoard* MakeDownloadBoard(int type, int variant)
{
    downUIBoard* board = g_factory(&g_host, type, variant);
    // Every board, whichever factory made it, shares the one host and gets the up key as its
    // previous-focus key.
    board->SetPrevFocusKey(int16_t(kKeyUp));
    return board;
}
