/*
 * Keeps the service client's hooks and worker in atomics, so a hook set on one thread and called
 * on another is seen either unset or whole. Each call loads its hook once and tests and calls that
 * same value; an unset hook is skipped. EditDownloadRecord and Worker fall back to local behaviour
 * when nothing is installed.
 */
#include "ServiceHooks.h"

#include "SharedLists.h"
#include "LoadListRecord.h"
#include "WorkerRequests.h"

#include <atomic>

namespace {

std::atomic<ServiceHooks::LoginRequester> g_login{nullptr};
std::atomic<ServiceHooks::TickListener> g_tick{nullptr};
std::atomic<ServiceHooks::DownloadRecordEditor> g_editor{nullptr};
std::atomic<WorkerRequests*> g_worker{nullptr};

}  // namespace

void ServiceHooks::SetLoginRequester(LoginRequester requester)
{
    g_login = requester;
}

void ServiceHooks::SetDownloadRecordEditor(DownloadRecordEditor editor)
{
    g_editor = editor;
}

int ServiceHooks::EditDownloadRecord(uint32_t magazineId, RecordEdit edit, void* context, int save)
{
    // An installed editor takes the whole job, including the save flag; otherwise the shared
    // download list is searched under its lock, the first record with the id is edited, and save
    // is ignored.
    if (DownloadRecordEditor editor = g_editor.load())
        return editor(magazineId, edit, context, save);
    LockedPtrList* list = SharedLists::Instance().GetList(SharedLists::kListDownloads);
    if (!list)
        return 0;
    LockedPtrList::Hold hold(*list);
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        auto* record = static_cast<LoadListRecord*>(list->GetAt(i));
        if (record && record->magazineId == magazineId)
            return edit(record, context);
    }
    return 0;
}

void ServiceHooks::SetTimerTickListener(TickListener listener)
{
    g_tick = listener;
}

void ServiceHooks::RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second)
{
    if (LoginRequester requester = g_login.load())
        requester(mode, userId, password, second);
}

void ServiceHooks::NotifyTimerTick()
{
    if (TickListener listener = g_tick.load())
        listener();
}

void ServiceHooks::SetWorkerRequests(WorkerRequests* worker)
{
    g_worker = worker;
}

WorkerRequests& ServiceHooks::Worker()
{
    // Returned while no worker is installed, so callers always get a usable reference and never
    // need a null test.
    static WorkerRequests none;
    WorkerRequests* worker = g_worker.load();
    return worker ? *worker : none;
}
