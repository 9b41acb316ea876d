/*
 * Each WorkerRequests call is handed to a single instance: most go to KVCommTransaction, the login
 * and the listed-id check to KVCommProtocol, wanted pages to AppController and the file lookup to
 * KVMagFiles. Calls that edit, read or move download-list records hold KVDownloadList's recursive
 * lock for both the find and the change. That way the worker never saves a record while it is half
 * done.
 */
#include "TransactionRequests.h"

#include "AppController.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "ClientLists.h"
#include "KVDownloadList.h"
#include "KVMagFiles.h"
#include "MagazinePageRequests.h"

int TransactionRequests::PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    return KVCommTransaction::Instance().PostRequest(code, a, b, priority);
}

int TransactionRequests::PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority)
{
    return KVCommTransaction::Instance().PostTextRequest(code, text, b, priority);
}

int TransactionRequests::HasLocalData(uint32_t notification, uint32_t a, uint32_t b)
{
    return KVCommTransaction::Instance().HasLocalData(notification, a, b);
}

void TransactionRequests::CancelReadingDownload()
{
    KVCommTransaction::Instance().CancelReadingDownload();
}

int TransactionRequests::RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3)
{
    return KVCommTransaction::Instance().RequestAccountUpdate(field1, field2, field3);
}

int TransactionRequests::RequestRecommend(const char16_t* name, uint32_t count, const char* numbers)
{
    return KVCommTransaction::Instance().RequestRecommend(name, count, numbers);
}

void TransactionRequests::AddToDownloadList(uint32_t magazineId, int mode)
{
    KVCommTransaction::Instance().AddToDownloadList(magazineId, mode);
}

void TransactionRequests::PauseDownload(uint32_t magazineId)
{
    KVCommTransaction::Instance().PauseDownload(magazineId);
}

void TransactionRequests::DeleteMagazine(uint32_t magazineId)
{
    KVCommTransaction::Instance().DeleteMagazine(magazineId);
}

void TransactionRequests::SetAutoDownload(uint32_t magazineId, int on)
{
    KVCommTransaction::Instance().SetAutoDownload(magazineId, on);
}

void TransactionRequests::RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count)
{
    // Wanted pages are not posted as a request; they are marked on the AppController, which keeps
    // the magazine's page state.
    AppController::Instance().MarkPagesWanted(magazineId, pageIds, count);
}

void TransactionRequests::SetReadingPage(uint16_t pageIndex)
{
    SetWantedReadingPage(pageIndex);
}

void TransactionRequests::RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second)
{
    // The worker takes the protocol's login request, so it has to exist first.
    KVCommTransaction::Instance();
    KVCommProtocol::Instance().RequestLogin(mode, userId, password, second);
}

int TransactionRequests::HasListedId(uint32_t magazineId)
{
    return KVCommProtocol::Instance().HasListedId(magazineId);
}

int TransactionRequests::IsIdle()
{
    return KVCommTransaction::Instance().WaitUntilIdle(0);
}

void TransactionRequests::OnClockTick()
{
    KVCommTransaction::Instance().OnTimerTick();
}

// The screens change download-list records under the list's own lock, so the worker never
// saves a record while it is half changed.
int TransactionRequests::EditDownloadRecord(uint32_t magazineId, RecordEdit edit, void* context, int save)
{
    int answer = 0;
    {
        // The lock covers finding the record and running edit, so the record pointer cannot go
        // stale between the two.
        std::lock_guard<std::recursive_mutex> lock(KVDownloadList::Lock());
        LoadListRecord* record = KVDownloadList::FindRecord(magazineId);
        // An unknown magazine id answers 0 without calling edit.
        if (!record)
            return 0;
        answer = edit(record, context);
    }
    // Save runs only after the lock's scope has closed, and only when edit answered nonzero and
    // the caller asked for a save. An edit that changed nothing is therefore never written.
    if (answer && save)
        KVDownloadList::Save();
    return answer;
}

void TransactionRequests::ReadDownloadList(RecordVisit visit, void* context)
{
    // The walk reads ClientLists::Downloads under KVDownloadList's lock, so no edit or move can
    // reorder the records while it runs.
    std::lock_guard<std::recursive_mutex> lock(KVDownloadList::Lock());
    LockedPtrList& list = ClientLists::Downloads();
    for (uint16_t i = 0; i < list.GetCount(); ++i) {
        const auto* record = static_cast<const LoadListRecord*>(list.GetAt(i));
        // Null entries are skipped. A visit that answers 0 ends the walk early; for example, one
        // that stops at the second record never sees the third.
        if (record && !visit(*record, context))
            return;
    }
}

namespace {
// The list's move by the record's place, found and moved under one holding of the lock.
int MoveListed(uint32_t magazineId, int (*move)(uint32_t index))
{
    std::lock_guard<std::recursive_mutex> lock(KVDownloadList::Lock());
    uint32_t index = 0;
    // FindRecord fills index with the record's place, and move gets that place while the same lock
    // is still held. An unlisted id answers 0 without moving anything.
    return KVDownloadList::FindRecord(magazineId, &index) ? move(index) : 0;
}
}  // namespace

int TransactionRequests::MoveDownloadUp(uint32_t magazineId)
{
    return MoveListed(magazineId, KVDownloadList::MoveDownloadUp);
}

int TransactionRequests::MoveDownloadDown(uint32_t magazineId)
{
    return MoveListed(magazineId, KVDownloadList::MoveDownloadDown);
}

int TransactionRequests::FindMagazineFile(uint32_t magazineId, char16_t* path)
{
    return KVMagFiles::FindListed(magazineId, path);
}
