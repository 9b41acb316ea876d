/*
 * Keeps the download list of magazine records and the helpers that change it for the screens and
 * the worker. Each public helper takes the recursive Lock(), finds a record by magazine id with a
 * linear scan of ClientLists::Downloads(), and changes it in place; most then rewrite the whole
 * list to LoadList.dat through Save(). The hooks installed by SetHooks stay null until it is
 * called, and each one is skipped while null. A deletion that meets a running download leaves a
 * mark under its own mutex, and DeleteMarkedMagazine later deletes that magazine's files.
 */
#include "KVDownloadList.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "ClientRecordFile.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "IdFilePath.h"
#include "KVFile.h"
#include "KVMagFileWriter.h"
#include "KVMagFiles.h"
#include "KVPath.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "TextCut.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

// Values of downloadState that the helpers test and set; a record in any other state is neither
// moved nor queued again here.
constexpr uint8_t kStopped = 1;
constexpr uint8_t kQueued = 2;
constexpr int kContinuePriority = 4;

KVDownloadList::Notifier g_notify = nullptr;
KVDownloadList::RequestPoster g_post = nullptr;
KVDownloadList::CancelHook g_cancel = nullptr;
KVDownloadList::RunningQuery g_running = nullptr;

// The magazine whose files go when its background download ends, and their name: the record
// that named the file has left the list by then.
std::mutex g_markLock;
// Zero means no mark: DeleteMarkedMagazine does nothing for it.
uint32_t g_deleteMark = 0;
char16_t g_deleteMarkName[KVMagFileWriter::kNameUnits] = {};

int LoadListPath(char16_t* out)
{
    // Nonzero only when the path was built and is not empty, so Load and Save never run on an
    // empty path.
    return DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserSystem, u"LoadList.dat",
                                             out) &&
           out[0];
}

void Notify(uint32_t wParam)
{
    if (g_notify)
        g_notify(notify::kDownloadListResult, wParam, 0);
}

void PostContinue()
{
    if (g_post)
        g_post(request::kWakeUp, 0, 0, kContinuePriority);
}

using Guard = std::lock_guard<std::recursive_mutex>;

// Null-safe; FindQueued and MoveQueued only consider records that pass it.
int IsMovable(const LoadListRecord* r)
{
    return r && r->downloadState == kQueued && !r->complete;
}

// A new download record of one issue of a listed title; NULL when there is no memory.
LoadListRecord* NewRecordFromTitle(const CatalogRecord& title, const CatalogIssue& issue, uint8_t state)
{
    // The record is constructed with placement new in malloc'd memory; fields not set below keep
    // what LoadListRecord() gives them.
    void* p = std::malloc(sizeof(LoadListRecord));
    if (!p)
        return nullptr;
    LoadListRecord* r = new (p) LoadListRecord();
    r->magazineId = issue.magazineId;
    r->titleId = title.titleId;
    // Without a server the address and word keep their defaults.
    if (issue.serverCount > 0) {
        r->serverAddress = issue.servers[0].address;
        r->serverWord = issue.servers[0].word;
    }
    r->issueValue = issue.value;
    // 1 when the issue's screen class differs from the one currently set in the app.
    r->otherLayout = issue.screenClass != LoadShared(AppController::Instance().GetSettings().screenClass) ? 1 : 0;
    CopyCut(r->title, title.title, LoadListRecord::kTextUnits);
    // The issue text comes from the title's second text, not from the issue record.
    CopyCut(r->issue, title.second, LoadListRecord::kTextUnits);
    CopyCut(r->third, title.third, LoadListRecord::kTextUnits);
    r->downloadState = state;
    return r;
}

// A new download record from the catalog title that lists the magazine; NULL when none does.
// The title is read under the catalog's lock: the worker may replace the catalog meanwhile.
LoadListRecord* NewRecordFromCatalog(uint32_t magazineId, uint8_t state)
{
    LockedPtrList& catalog = ClientLists::Catalog();
    LockedPtrList::Hold hold(catalog);
    // The first title that lists the id wins, and its record is built before the hold is released.
    for (uint16_t i = 0; i < catalog.GetCount(); ++i) {
        const CatalogRecord* title = CatalogRecord::From(catalog.GetAt(i));
        const CatalogIssue* issue = title ? title->FindIssue(magazineId) : nullptr;
        if (!issue)
            continue;
        return NewRecordFromTitle(*title, *issue, state);
    }
    return nullptr;
}

}  // namespace

void KVDownloadList::SetHooks(Notifier notify, RequestPoster post, CancelHook cancel, RunningQuery running)
{
    g_notify = notify;
    g_post = post;
    g_cancel = cancel;
    g_running = running;
}

void KVDownloadList::ResetForTests()
{
    SetHooks(nullptr, nullptr, nullptr, nullptr);
    std::lock_guard<std::mutex> guard(g_markLock);
    g_deleteMark = 0;
    g_deleteMarkName[0] = 0;
}

std::recursive_mutex& KVDownloadList::Lock()
{
    // Created on first use; recursive, so a helper that calls FindRecord or Save while holding it
    // does not deadlock.
    static std::recursive_mutex lock;
    return lock;
}

int KVDownloadList::Load()
{
    char16_t path[kMaxPath] = {};
    Guard guard(Lock());
    return LoadListPath(path) && ClientRecordFile::Load(path, ClientLists::Downloads(), ClientRecordFile::kLoadList);
}

int KVDownloadList::Save()
{
    char16_t path[kMaxPath] = {};
    Guard guard(Lock());
    return LoadListPath(path) && ClientRecordFile::Save(path, ClientLists::Downloads(), ClientRecordFile::kLoadList);
}

LoadListRecord* KVDownloadList::FindRecord(uint32_t magazineId, uint32_t* index)
{
    Guard guard(Lock());
    LockedPtrList& list = ClientLists::Downloads();
    // When an id appears twice, the first record is found.
    for (uint16_t i = 0; i < list.GetCount(); ++i) {
        auto* r = static_cast<LoadListRecord*>(list.GetAt(i));
        if (r && r->magazineId == magazineId) {
            if (index)
                *index = i;
            return r;
        }
    }
    return nullptr;
}

int KVDownloadList::CopyRecord(uint32_t magazineId, LoadListRecord* out)
{
    Guard guard(Lock());
    const LoadListRecord* r = FindRecord(magazineId);
    if (!r)
        return 0;
    *out = *r;
    return 1;
}

int KVDownloadList::FindQueued(uint32_t* index, LoadListRecord* out, uint32_t magazineId,
                               const std::vector<uint32_t>* skip)
{
    Guard guard(Lock());
    LockedPtrList& list = ClientLists::Downloads();
    for (uint16_t i = 0; i < list.GetCount(); ++i) {
        const auto* r = static_cast<const LoadListRecord*>(list.GetAt(i));
        // Example: skip {7}, list [7 queued, 9 queued] with id 0 gives index 1 and a copy of 9.
        if (IsMovable(r) && (magazineId == 0 || r->magazineId == magazineId) &&
            !(skip && std::find(skip->begin(), skip->end(), r->magazineId) != skip->end())) {
            *index = i;
            *out = *r;
            return 1;
        }
    }
    return 0;
}

int KVDownloadList::SwapRecords(uint32_t first, uint32_t second)
{
    Guard guard(Lock());
    const uint32_t count = ClientLists::Downloads().GetCount();
    // Equal indexes count as no change and nothing is saved.
    if (first >= count || second >= count || first == second)
        return 0;
    ClientLists::Downloads().Swap(first, second);
    return Save();
}

int KVDownloadList::MoveToFront(uint32_t index)
{
    Guard guard(Lock());
    LockedPtrList& list = ClientLists::Downloads();
    if (index == 0 || index >= list.GetCount())
        return 0;
    // Records before index shift down one: index 2 of [A,B,C] gives [C,A,B].
    list.InsertAt(0, list.Detach(index));
    return Save();
}

int KVDownloadList::NoteProgress(uint32_t magazineId, uint16_t page, uint16_t pageCount, uint8_t viewMark)
{
    Guard guard(Lock());
    LoadListRecord* r = FindRecord(magazineId);
    if (!r)
        return 0;
    r->lastPage = page;
    r->pageCount = pageCount;
    // "Opened for reading" stays once set, as with SetViewMark.
    if (viewMark && r->viewMark != 1)
        r->viewMark = viewMark;
    return 1;
}

int KVDownloadList::SetViewMark(uint32_t magazineId, uint8_t value)
{
    Guard guard(Lock());
    LoadListRecord* r = FindRecord(magazineId);
    // "Opened for reading" stays once set.
    if (!r || r->viewMark == 1 || r->viewMark == value)
        return 0;
    r->viewMark = value;
    return Save();
}

int KVDownloadList::SetDownloadComplete(uint32_t magazineId, uint8_t value)
{
    Guard guard(Lock());
    LoadListRecord* r = FindRecord(magazineId);
    if (!r)
        return 0;
    r->complete = value;
    return Save();
}

int KVDownloadList::NoteComplete(uint32_t magazineId)
{
    Guard guard(Lock());
    LoadListRecord* r = FindRecord(magazineId);
    if (!r)
        return 0;
    r->complete = 1;
    return 1;
}

int KVDownloadList::SetStopReason(uint32_t magazineId, uint8_t reason)
{
    Guard guard(Lock());
    LoadListRecord* r = FindRecord(magazineId);
    if (!r || r->stopReason == reason)
        return 0;
    r->stopReason = reason;
    // A list that cannot be kept still shows the mark for this run.
    Save();
    return 1;
}

int KVDownloadList::PauseDownload(uint32_t magazineId)
{
    int saved = 0;
    {
        Guard guard(Lock());
        LoadListRecord* r = FindRecord(magazineId);
        if (!r)
            return 0;
        r->downloadState = kStopped;
        saved = Save();
    }
    if (g_cancel)
        g_cancel();
    return saved;
}

int KVDownloadList::MoveQueued(uint32_t index, int step)
{
    Guard guard(Lock());
    LockedPtrList& list = ClientLists::Downloads();
    // Signed, so index + step can go below 0 without wrapping.
    const int64_t count = list.GetCount();
    if (index >= count)
        return 0;
    // Walks from the neighbour in the step's direction, skipping records that cannot move; the
    // record at index need not be movable itself. Example: index 3, step -1, record 2 stopped,
    // record 1 queued and incomplete: records 3 and 1 swap.
    for (int64_t j = int64_t(index) + step; j >= 0 && j < count; j += step) {
        if (IsMovable(static_cast<const LoadListRecord*>(list.GetAt(uint32_t(j))))) {
            list.Swap(index, uint32_t(j));
            return Save();
        }
    }
    return 0;
}

int KVDownloadList::MoveDownloadUp(uint32_t index)
{
    return MoveQueued(index, -1);
}

int KVDownloadList::MoveDownloadDown(uint32_t index)
{
    return MoveQueued(index, 1);
}

int KVDownloadList::AddToDownloadList(uint32_t magazineId, int mode)
{
    // Other modes are refused before the lock is taken and nothing is posted.
    if (mode != 1 && mode != 2)
        return 0;
    int added = 0;
    int note = -1;  // what 0x300E reports, posted once the list is given back
    {
        Guard guard(Lock());
        if (LoadListRecord* r = FindRecord(magazineId)) {
            // Mode 1 on a listed magazine neither notifies nor posts a wake-up.
            if (mode == 1)
                return 1;
            if (r->complete) {
                // Note 2: already complete; 1: already queued; 0: queued again after being
                // stopped.
                note = 2;
            } else if (r->downloadState == kQueued) {
                note = 1;
            } else if (r->downloadState == kStopped) {
                r->downloadState = kQueued;
                Save();
                note = 0;
            }
            added = 1;
        } else if (LoadListRecord* fresh = NewRecordFromCatalog(magazineId, uint8_t(mode))) {
            ClientLists::Downloads().Append(fresh);
            added = Save();
            // A record listed for reading (mode 1) sends no note.
            if (mode == 2)
                note = 0;
        }
    }
    if (note >= 0)
        Notify(uint32_t(note));
    // Posted even when the catalog had no such magazine.
    PostContinue();
    return added;
}

int KVDownloadList::EnqueueListed(const CatalogRecord& title)
{
    Guard guard(Lock());
    // Only the kept issues count: a title lists at most two.
    const uint32_t kept = title.issueCount < CatalogRecord::kKeptIssues ? title.issueCount : CatalogRecord::kKeptIssues;
    for (uint32_t i = 0; i < kept; ++i) {
        const CatalogIssue& issue = title.issues[i];
        // Issue slots with id 0 are skipped.
        if (issue.magazineId == 0)
            continue;
        if (LoadListRecord* r = FindRecord(issue.magazineId)) {
            // A complete or already queued record is left as it is.
            if (r->complete != 1 && r->downloadState == kStopped)
                r->downloadState = kQueued;
        } else if (LoadListRecord* fresh = NewRecordFromTitle(title, issue, kQueued)) {
            ClientLists::Downloads().Append(fresh);
        }
    }
    // Saving writes nothing when the list did not change.
    return Save();
}

void KVDownloadList::DeleteFiles(uint32_t magazineId, const char16_t* fileName)
{
    char16_t path[kMaxPath] = {};
    // The magazine file may sit under either base; both are tried by the same name.
    for (int base : {KVPath::kBaseProgram, KVPath::kBaseCard})
        if (KVMagFiles::NamedPath(base, fileName, path))
            KVFile::DeleteFile(path);
    // Page state goes first, then the per-id .dat of the user's magazine folder.
    AppController::Instance().DeletePageState(magazineId);
    if (BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindUserMag, magazineId, u".dat", path))
        KVFile::DeleteFile(path);
    // Its cover picture and a cover record not yet appended go with it: nothing of a deleted
    // magazine stays behind (the online board fetches a cover again when it needs one).
    for (int base : {KVPath::kBaseProgram, KVPath::kBaseCard})
        for (const char16_t* extension : {u".jpg", u".cov"})
            if (BuildIdFilePath(base, DataFolders::kKindCover, magazineId, extension, path))
                KVFile::DeleteFile(path);
}

int KVDownloadList::DeleteMagazine(uint32_t magazineId)
{
    // Asked before the list is taken: the worker answers under its own lock.
    const int running = g_running && g_running(magazineId);
    Guard guard(Lock());
    char16_t name[KVMagFileWriter::kNameUnits] = {};
    // Without a record there is no name of its own; "untitle.hmag" may be another's file.
    if (!KVMagFiles::Name(magazineId, name))
        name[0] = 0;
    uint32_t index = 0;
    const LoadListRecord* r = FindRecord(magazineId, &index);
    // The running download's record may have been moved off the front meanwhile: its files
    // are open either way, and page records saved after a deletion would outlive the file.
    if (r && running) {
        std::lock_guard<std::mutex> mark(g_markLock);
        g_deleteMark = magazineId;
        WStrCopyBounded(g_deleteMarkName, name, KVMagFileWriter::kNameUnits);
    } else {
        // Without a record the files are still deleted by name, and 0 is answered below.
        DeleteFiles(magazineId, name);
    }
    if (!r)
        return 0;
    // The record leaves the list even when its files wait for the download to end.
    ClientLists::Downloads().RemoveAt(index);
    return Save();
}

uint32_t KVDownloadList::GetDeleteMark()
{
    std::lock_guard<std::mutex> guard(g_markLock);
    return g_deleteMark;
}

int KVDownloadList::DeleteMarkedMagazine()
{
    uint32_t id = 0;
    char16_t name[KVMagFileWriter::kNameUnits] = {};
    {
        // The mark is taken and cleared under its mutex; the files are deleted after it is given
        // back, so GetDeleteMark is not held up by the deletion.
        std::lock_guard<std::mutex> guard(g_markLock);
        id = g_deleteMark;
        WStrCopyBounded(name, g_deleteMarkName, KVMagFileWriter::kNameUnits);
        g_deleteMark = 0;
        g_deleteMarkName[0] = 0;
    }
    // Nothing was marked, so nothing is deleted.
    if (!id)
        return 0;
    DeleteFiles(id, name);
    return 1;
}
