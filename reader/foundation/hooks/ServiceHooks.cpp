/*
 * Holds the installed worker in an atomic and returns it, or one shared base worker when none is
 * installed.
 */
#include "ServiceHooks.h"

#include "WorkerRequests.h"

#include <atomic>

namespace {

std::atomic<WorkerRequests*> g_worker{nullptr};

}  // namespace

void ServiceHooks::SetWorkerRequests(WorkerRequests* worker)
{
    g_worker = worker;
}

WorkerRequests& ServiceHooks::Worker()
{
    static WorkerRequests none;
    WorkerRequests* worker = g_worker.load();
    return worker ? *worker : none;
}
