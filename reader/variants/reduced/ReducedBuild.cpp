#include "ReducedBuild.h"

#include "AppController.h"
#include "ConnectionChoice.h"
#include "KVCMNETComm.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "ReducedConnection.h"

namespace {

// Shorter waits on the socket; a kept direct link is used whenever it is still writable,
// a gateway link only within seconds of its last whole reply.
const KVCMNETComm::BuildTable kReducedTransport{
    8000,   // send wait
    30000,  // receive wait
    0,      // no response-mark test on the direct link (the packet's own check still runs)
    -1,     // no age rule to send
    -1,     // no minute rule to receive
    10,     // gateway reuse: at most 10 seconds since the last whole reply
};

// Servers found by name only: the build has no "ipconfig.ini".
const KVCommProtocol::BuildTable kReducedServers{0};

const KVCommTransaction::BuildTable kReducedWorker{
    0,  // the list's second notification repeats its phase
    1,  // magazine choice and list of kind 5 are served
    1,  // suggestions become queued downloads
    0,  // no recommendation request
    1,  // lean login
    0,  // no "update.pkg" looked for at start
};

}  // namespace

void InstallReducedBuild()
{
    SetConnectionStarter(&EnsureGprsConnection);
    AppController::SetAccessPointFileUsed(0);  // no "IAPID.dat" in this build
    KVCMNETComm::InstallBuildTable(kReducedTransport);
    KVCommProtocol::InstallBuildTable(kReducedServers);
    KVCommTransaction::InstallBuildTable(kReducedWorker);
}

void InstallReducedScreens()
{
}
