#include "ReducedBuild.h"

#include "AppController.h"
#include "ConnectionChoice.h"
#include "KVCMNETComm.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "ReducedConnection.h"

void InstallReducedBuild()
{
    // Its own GPRS rule in place of the connection-type choice, no "IAPID.dat", servers
    // found by name (no "ipconfig.ini"), shorter waits, and the worker's own requests.
    SetConnectionStarter(&EnsureGprsConnection);
    AppController::SetAccessPointFileUsed(0);
    KVCMNETComm::InstallBuildTable(KVCMNETComm::kReduced);
    KVCommProtocol::InstallBuildTable(KVCommProtocol::kReduced);
    KVCommTransaction::InstallBuildTable(KVCommTransaction::kReduced);
}

void InstallReducedScreens()
{
}
