/*
 * Defines the Pocket PC build's three tables and keeps one installed pointer for each in an
 * atomic, so the worker's thread reads whichever table was installed last. Each getter starts out
 * at the Pocket PC table. Install keeps only the address, so an installed table must outlive every
 * read of it.
 */
#include "ServiceBuildTables.h"

#include <atomic>

namespace {

// The connection's waits and age rules of the Pocket PC build.
constexpr uint32_t kSendWaitMs = 10000;
constexpr uint32_t kReceiveWaitMs = 48000;
constexpr int kSendIdleMinutes = 7;
constexpr int kReceiveIdleMinutes = 10;

}  // namespace

// receiveIdleSeconds of -1 means this build has no age rule since the last whole reply; CanReceive
// uses only the minutes rule.
const CommBuildTable CommBuildTable::kPocketPc{
    .sendWaitMs = kSendWaitMs,
    .receiveWaitMs = kReceiveWaitMs,
    .checkResponseMark = true,
    .sendIdleMinutes = kSendIdleMinutes,
    .receiveIdleMinutes = kReceiveIdleMinutes,
    .receiveIdleSeconds = -1,
};

const ProtocolBuildTable ProtocolBuildTable::kPocketPc{.addressFile = true};

// A step of 16 makes the list's second notification phase + 16; with ownRequests false, 0x400C and
// 0x400F go unserved.
const WorkerBuildTable WorkerBuildTable::kPocketPc{
    .listPhaseStep = 16,
    .ownRequests = false,
    .suggestions = false,
    .recommend = true,
    .leanLogin = false,
    .updatePackageAtStart = true,
};

namespace {
// Installed at start, before the worker runs; read by the worker's thread as well.
std::atomic<const CommBuildTable*> g_comm{&CommBuildTable::kPocketPc};
std::atomic<const ProtocolBuildTable*> g_protocol{&ProtocolBuildTable::kPocketPc};
std::atomic<const WorkerBuildTable*> g_worker{&WorkerBuildTable::kPocketPc};
}  // namespace

void CommBuildTable::Install(const CommBuildTable& table)
{
    // Only the address is stored; the table is not copied.
    g_comm.store(&table);
}

const CommBuildTable& CommBuildTable::Installed()
{
    // Never null: the pointer starts at kPocketPc and Install takes a reference.
    return *g_comm.load();
}

void ProtocolBuildTable::Install(const ProtocolBuildTable& table)
{
    g_protocol.store(&table);
}

const ProtocolBuildTable& ProtocolBuildTable::Installed()
{
    return *g_protocol.load();
}

void WorkerBuildTable::Install(const WorkerBuildTable& table)
{
    g_worker.store(&table);
}

const WorkerBuildTable& WorkerBuildTable::Installed()
{
    return *g_worker.load();
}
