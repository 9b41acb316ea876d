#include "KVCommTransaction.h"

#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "IdleMinutes.h"
#include "KVCachedLists.h"
#include "KVClientFiles.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVReplyFiles.h"
#include "KVServiceFiles.h"
#include "LastError.h"
#include "SharedByte.h"
#include "platform/PlatformSync.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint16_t kQueueCapacity = 10;
constexpr uint32_t kStopWaitMs = 10000;

std::atomic<KVCommTransaction::UiPoster> g_poster{nullptr};
std::atomic<KVClientFiles*> g_files{nullptr};
KVCommTransaction::TransactionHook g_hook;
std::atomic<KVCommTransaction::WebCacheCheck> g_webCheck{nullptr};
std::atomic<KVCommTransaction::WebFetch> g_webFetch{nullptr};
std::atomic<KVCommTransaction::IdleCheck> g_activityCheck{nullptr};
std::atomic<KVCommTransaction::Upload> g_activityUpload{nullptr};
// The running worker, for the hooks of the file classes (NULL while there is none).
std::atomic<KVCommTransaction*> g_worker{nullptr};

std::unique_ptr<KVCommTransaction>& Holder()
{
    // Never destroyed at exit: the worker may still wait on the queue when the process ends,
    // and tearing the queue down under it would hang the exit.
    static auto* holder = new std::unique_ptr<KVCommTransaction>();
    return *holder;
}

// Recursive: code that the object's start reaches on the same thread finds the instance.
std::recursive_mutex& HolderLock()
{
    static std::recursive_mutex lock;
    return lock;
}


bool SameRecord(const RequestRecord& x, const RequestRecord& y)
{
    return x.code == y.code && x.arg1 == y.arg1 && x.arg2 == y.arg2 && x.priority == y.priority;
}

RequestRecord WaitingRecord()
{
    RequestRecord r;
    r.priority = 1;
    return r;
}

KVClientFiles* Files()
{
    return g_files.load();
}

// The protocol and the download list post their requests through the worker.
int PostFromProtocol(uint16_t code, uint32_t a, uint32_t b, int priority)
{
    KVCommTransaction* worker = g_worker.load();
    return worker ? worker->PostRequest(code, a, b, uint32_t(priority)) : 0;
}

void CancelFromList()
{
    if (KVCommTransaction* worker = g_worker.load())
        worker->RequestCancel();
}

int IsBackgroundRunning(uint32_t magazineId)
{
    KVCommTransaction* worker = g_worker.load();
    if (!worker)
        return 0;
    const RequestRecord running = worker->GetRunningRequest();
    return running.code == request::kBackgroundDownload && running.arg1 == magazineId;
}

// Cached lists are fresh when written since the last login.
DateStamp LoginStamp()
{
    KVCommTransaction* worker = g_worker.load();
    return worker ? worker->GetLoginStamp() : DateStamp{};
}

}  // namespace

KVCommTransaction& KVCommTransaction::Instance()
{
    std::lock_guard<std::recursive_mutex> guard(HolderLock());
    std::unique_ptr<KVCommTransaction>& holder = Holder();
    if (!holder) {
        // The instance first, then the step that starts the worker.
        holder.reset(new KVCommTransaction());
        holder->StartWorker();
    }
    return *holder;
}

void KVCommTransaction::ResetForTests()
{
    Shutdown(kStopWaitMs);
}

int KVCommTransaction::Shutdown(uint32_t waitMs)
{
    std::lock_guard<std::recursive_mutex> guard(HolderLock());
    std::unique_ptr<KVCommTransaction>& holder = Holder();
    if (!holder)
        return 1;
    holder->RequestCancel();
    {
        std::lock_guard<std::mutex> lock(holder->m_state);
        holder->m_stopping = true;
        // A full queue means the worker is busy and will see the stop at its next take.
        if (holder->m_queue.GetCount() < kQueueCapacity) {
            RequestRecord wake;
            holder->m_queue.Push(&wake);
        }
        holder->m_slotFreed.notify_all();
    }
    if (!plat::WaitThread(holder->m_thread.handle, waitMs)) {
        // A worker stuck in a transaction keeps its object: freeing it under the thread
        // would be worse than the leak.
        holder.release();
        return 0;
    }
    CloseThreadHandle(&holder->m_thread);
    g_worker.store(nullptr);
    KVCommProtocol::SetRequestPoster(nullptr);
    KVDownloadList::SetHooks(nullptr, nullptr, nullptr, nullptr);
    KVCachedLists::SetLoginStampSource(nullptr);
    if (holder->m_defaultFiles)
        g_files.store(nullptr);
    holder.reset();
    return 1;
}

void KVCommTransaction::SetUiPoster(UiPoster poster)
{
    g_poster.store(poster);
}

void KVCommTransaction::PostNotification(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    if (UiPoster poster = g_poster.load())
        poster(message, wParam, lParam);
}

void KVCommTransaction::SetWebHandlers(WebCacheCheck check, WebFetch fetch)
{
    g_webCheck.store(check);
    g_webFetch.store(fetch);
}

KVCommTransaction::WebCacheCheck KVCommTransaction::GetWebCacheCheck()
{
    return g_webCheck.load();
}

KVCommTransaction::WebFetch KVCommTransaction::GetWebFetch()
{
    return g_webFetch.load();
}

void KVCommTransaction::SetActivityUpload(IdleCheck check, Upload upload)
{
    g_activityCheck.store(check);
    g_activityUpload.store(upload);
}

int KVCommTransaction::RunActivityUpload()
{
    const Upload upload = g_activityUpload.load();
    return upload ? upload(*this) : 1;
}

void KVCommTransaction::SetClientFiles(KVClientFiles* files)
{
    g_files.store(files);
}

void KVCommTransaction::SetTransactionHook(TransactionHook hook)
{
    g_hook = std::move(hook);
}

KVCommTransaction::KVCommTransaction() : m_queue(sizeof(RequestRecord), kQueueCapacity)
{
    m_running = WaitingRecord();
}

void KVCommTransaction::StartWorker()
{
    g_worker.store(this);
    KVCommProtocol::SetRequestPoster(&PostFromProtocol);
    KVDownloadList::SetHooks(&KVCommTransaction::PostNotification, &PostFromProtocol, &CancelFromList,
                             &IsBackgroundRunning);
    KVCachedLists::SetLoginStampSource(&LoginStamp);
    if (!Files()) {
        // The device's own files, which the protocol's replies are stored into as well.
        KVReplyFiles::Install();
        g_files.store(&KVServiceFiles::Instance());
        m_defaultFiles = true;
    }
    Files()->LoadDownloadList();
    // A package downloaded in an earlier run waits for the updater.
    if (GetBuildTable().updatePackageAtStart && KVServiceFiles::UpdatePackageReady())
        StoreShared(AppController::Instance().GetSettings().updateReady, uint8_t(1));
    // One the updater could not unpack is fetched again, whole: the ready mark would
    // otherwise keep every later download of it away.
    else if (!KVServiceFiles::UpdatePackageReady() && KVServiceFiles::TakeSetAsidePackage())
        StoreShared(AppController::Instance().GetSettings().updateReady, uint8_t(0));
    StartThread(&m_thread, &KVCommTransaction::WorkerEntry, this);
}

KVCommTransaction::~KVCommTransaction() = default;

uint32_t KVCommTransaction::WorkerEntry(void* self)
{
    static_cast<KVCommTransaction*>(self)->WorkerLoop();
    return 0;
}

// ---- posting ---------------------------------------------------------------------------

int KVCommTransaction::PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    if (IsTextCode(code)) {
        // The caller passes a handle it got from an earlier text posting.
        std::lock_guard<std::mutex> lock(m_state);
        if (!m_texts.Get(a))
            return kRefused;
        m_texts.AddHolder(a);
    }
    RequestRecord record{code, a, b, priority ? priority : 2};
    Placement placement = kPlacedNowhere;
    const int answer = PostRecord(record, CheckLocalData(code, a, b), &placement);
    if (placement == kPlacedNowhere) {
        std::lock_guard<std::mutex> lock(m_state);
        ReleaseText(record);
    }
    return answer;
}

int KVCommTransaction::PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority)
{
    uint32_t handle;
    {
        std::lock_guard<std::mutex> lock(m_state);
        handle = m_texts.Acquire(text);
    }
    if (!handle)
        return kRefused;
    RequestRecord record{code, handle, b, priority ? priority : 2};
    Placement placement = kPlacedNowhere;
    const int answer = PostRecord(record, CheckLocalData(code, handle, b), &placement);
    if (placement == kPlacedNowhere || !IsTextCode(code)) {
        std::lock_guard<std::mutex> lock(m_state);
        m_texts.Release(handle);
    }
    return answer;
}

int KVCommTransaction::PostRecord(const RequestRecord& record, int localAnswer, Placement* placement)
{
    *placement = kPlacedNowhere;
    if (localAnswer == 0)
        return kRefused;
    if (IsOffline())
        return kRefused;
    const int answer = localAnswer == 2 ? kTakenWithLocalData : kTaken;

    std::unique_lock<std::mutex> lock(m_state);
    if (SameRecord(record, m_running))
        return answer;
    if (m_repeatCount >= kRepeatLimit && SameRecord(record, m_lastFinished))
        return kRefused;
    if (record.priority == 2 && m_running.priority < 3 && m_queue.GetCount() > 0) {
        const RequestRecord displaced = m_followUp;
        m_followUp = record;
        *placement = kPlacedFollowUp;
        QueueDisplacedLocked(displaced, record, lock);
        return answer;
    }
    PushLocked(record, lock);
    // A text request that found its twin queued is placed too: the twin holds the copy,
    // and this posting's hold is given back by the caller.
    *placement = kPlacedQueue;
    RequestRecord head;
    m_queue.Peek(&head);
    if (m_queue.GetCount() > 0 && head.priority < m_running.priority)
        m_cancel.store(1);
    return answer;
}

void KVCommTransaction::QueueDisplacedLocked(const RequestRecord& displaced, const RequestRecord& newer,
                                             std::unique_lock<std::mutex>& lock)
{
    if (!displaced.code)
        return;
    // A newer request of the same kind (the list of the tab now shown, the cover now chosen)
    // makes the older one moot; a request of another kind (the account data the downloads
    // tab asked for) is still wanted and waits in the queue instead of being forgotten.
    if (displaced.code == newer.code) {
        ReleaseText(displaced);
        return;
    }
    PushLocked(displaced, lock);
}

void KVCommTransaction::PushLocked(const RequestRecord& record, std::unique_lock<std::mutex>& lock)
{
    for (;;) {
        if (m_queue.Contains(&record)) {
            ReleaseText(record);  // the queued twin keeps its own hold
            return;
        }
        for (const RequestRecord& waiting : m_backlog) {
            if (SameRecord(waiting, record)) {
                ReleaseText(record);
                return;
            }
        }
        if (m_queue.GetCount() < kQueueCapacity)
            break;
        if (IsWorkerThread()) {
            m_backlog.push_back(record);
            m_idle = false;
            return;
        }
        m_slotFreed.wait(lock);
        if (m_stopping)
            return;
    }
    // Only posters push, all under this lock, and the worker only takes away, so the
    // slot found above is still free and Push returns at once.
    m_queue.Push(&record);
    m_idle = false;
}

void KVCommTransaction::FlushBacklogLocked()
{
    while (!m_backlog.empty() && m_queue.GetCount() < kQueueCapacity) {
        m_queue.Push(&m_backlog.front());
        m_backlog.pop_front();
    }
}

int KVCommTransaction::IsWorkerThread() const
{
    return m_workerId.load() != 0 && m_workerId.load() == plat::CurrentThreadId();
}

int KVCommTransaction::IsOffline() const
{
    Settings& settings = AppController::Instance().GetSettings();
    return LoadShared(settings.onlineState) == Settings::kOnlineOffline;
}

bool KVCommTransaction::IsTextCode(uint32_t code)
{
    const RequestRow* row = FindRequestRow(code);
    return row && row->text;
}

void KVCommTransaction::ReleaseText(const RequestRecord& record)
{
    if (IsTextCode(record.code))
        m_texts.Release(record.arg1);
}

const char* KVCommTransaction::GetRequestText(uint32_t handle) const
{
    std::lock_guard<std::mutex> lock(m_state);
    return m_texts.Get(handle);
}

// ---- local data ------------------------------------------------------------------------

int KVCommTransaction::CheckCachedList(int listKind, int variant, int requireComplete)
{
    KVClientFiles* files = Files();
    if (!files)
        return 1;
    switch (files->LoadCachedList(listKind, variant)) {
    case KVClientFiles::kCacheFresh:
        if (requireComplete && !files->CatalogHasAllPictures())
            return 2;
        return 0;
    case KVClientFiles::kCacheStale: return 2;
    default: return 1;
    }
}

int KVCommTransaction::CheckLocalData(uint32_t code, uint32_t a, uint32_t b)
{
    const RequestRow* row = FindRequestRow(code);
    if (!row || !row->local)
        return 1;
    KVClientFiles* files = Files();
    if (!files && !row->withoutFiles)
        return 1;
    return (this->*row->local)(files, a, b);
}

int KVCommTransaction::CheckMagList(KVClientFiles*, uint32_t listKind, uint32_t variant)
{
    if (listKind == 0)
        return CheckCachedList(3, 0, 0);
    if (listKind >= 1 && listKind <= 3)
        return CheckCachedList(int(listKind), int(variant), 1);
    return 1;
}

int KVCommTransaction::CheckCover(KVClientFiles* files, uint32_t magazineId, uint32_t)
{
    return files->HasCoverFile(magazineId) ? 0 : 1;
}

int KVCommTransaction::CheckReadingFile(KVClientFiles* files, uint32_t magazineId, uint32_t)
{
    switch (files->ScanMagFile(magazineId, 0)) {
    case KVClientFiles::kScanNoFile: return 1;
    case KVClientFiles::kScanComplete:
        files->SetDownloadComplete(magazineId, 1);
        files->SetViewMark(magazineId, 1);
        return 0;
    default: files->SetViewMark(magazineId, 1); return 2;
    }
}

int KVCommTransaction::CheckBackgroundFile(KVClientFiles* files, uint32_t magazineId, uint32_t)
{
    if (files->ScanMagFile(magazineId, 0) != KVClientFiles::kScanComplete)
        return 1;
    files->SetDownloadComplete(magazineId, 1);
    Notify(notify::kBackgroundComplete, magazineId, 0);
    return 0;
}

int KVCommTransaction::CheckCategories(KVClientFiles*, uint32_t variant, uint32_t)
{
    if (variant < 1 || variant > 3)
        return 0;
    return CheckCachedList(4, int(variant), 0);
}

int KVCommTransaction::CheckListById(KVClientFiles* files, uint32_t listId, uint32_t)
{
    switch (files->LoadCachedListById(uint16_t(listId))) {
    case KVClientFiles::kCacheFresh: return files->CatalogHasAllPrices() ? 0 : 2;
    case KVClientFiles::kCacheStale: return 2;
    default: return 1;
    }
}

int KVCommTransaction::CheckBookList(KVClientFiles* files, uint32_t, uint32_t)
{
    // Set by an accepted magazine choice (or a screen): the list has changed on the server.
    if (m_forceBookList.exchange(0))
        return 1;
    return files->LoadCachedList(5, 1) != KVClientFiles::kCacheNone ? 0 : 1;
}

int KVCommTransaction::CheckAccountData(KVClientFiles*, uint32_t, uint32_t)
{
    return m_accountFetched.load() ? 0 : 1;
}

int KVCommTransaction::CheckWebCache(KVClientFiles* files, uint32_t handle, uint32_t kind)
{
    switch (files->CheckWebCache(GetRequestText(handle), int((kind >> 16) & 0xFF))) {
    case KVClientFiles::kCacheFresh: return 0;
    case KVClientFiles::kCacheStale: return 2;
    default: return 1;
    }
}

int KVCommTransaction::HasLocalData(uint32_t notification, uint32_t a, uint32_t b)
{
    uint32_t code = 0;
    if (notification == notify::kListReady) {
        if (b == 1 || b == 2)
            code = request::kMagList;
        else if (b == 4)
            code = request::kCategories;
        else if (b == 5)
            code = request::kBookList;
    } else if (notification == notify::kListByIdReady) {
        code = request::kListById;
    }
    return CheckLocalData(code, a, b) == 0 ? 1 : 0;
}

// ---- link freshness --------------------------------------------------------------------

void KVCommTransaction::MarkActivity(const DateStamp& now)
{
    std::lock_guard<std::mutex> lock(m_state);
    m_activity = now;
}

void KVCommTransaction::MarkLogin(const DateStamp& now)
{
    std::lock_guard<std::mutex> lock(m_state);
    m_activity = now;
    m_login = now;
    m_accountFetched.store(0);
    m_suggestionsFetched.store(0);
}

DateStamp KVCommTransaction::GetActivityStamp() const
{
    std::lock_guard<std::mutex> lock(m_state);
    return m_activity;
}

DateStamp KVCommTransaction::GetLoginStamp() const
{
    std::lock_guard<std::mutex> lock(m_state);
    return m_login;
}

uint32_t KVCommTransaction::IdleMinutesNow() const
{
    DateStamp now;
    KVFile::GetNow(&now);
    return IdleMinutes(GetActivityStamp(), now);
}

int KVCommTransaction::KeepAlive()
{
    if (GetActivityStamp().day == 0)
        return 0;
    const uint32_t idle = IdleMinutesNow();
    if (idle > kReloginMinutes)
        return 0;
    if (idle < kKeepAliveMinutes)
        return 1;
    return RunTransaction(RequestRecord{request::kKeepAlive, 0, 0, 1});
}

void KVCommTransaction::OnTimerTick()
{
    const DateStamp activity = GetActivityStamp();
    if (activity.day == 0)
        return;
    DateStamp now;
    KVFile::GetNow(&now);
    if (now.minute == m_tickMinute)
        return;
    m_tickMinute = now.minute;
    if (IdleMinutes(activity, now) > kKeepAliveMinutes)
        PostRequest(request::kKeepAlive, 0, 0, 1);
}

// ---- UI-side download controls ---------------------------------------------------------

RequestRecord KVCommTransaction::GetRunningRequest() const
{
    std::lock_guard<std::mutex> lock(m_state);
    return m_running;
}

uint32_t KVCommTransaction::GetRepeatCount() const
{
    std::lock_guard<std::mutex> lock(m_state);
    return m_repeatCount;
}

void KVCommTransaction::CancelReadingDownload()
{
    // No viewer waits for a page any more: a page number left here would send the next
    // magazine's viewer to that page when it arrives.
    m_readingPage.store(0);
    if (GetRunningRequest().code == request::kReadingDownload)
        m_cancel.store(1);
    PostRequest(request::kWakeUp, 0, 0, 4);
}

void KVCommTransaction::SetAutoDownload(uint32_t magazineId, int on)
{
    DataFolders& folders = DataFolders::Instance();
    folders.ChangePrivateSettings([on](PrivateSettings& settings) {
        StoreShared(settings.autoDownload, uint8_t(on ? 1 : 0));
    });
    if (!on) {
        m_cancel.store(1);
        PostRequest(request::kWakeUp, 0, 0, 4);
        return;
    }
    // Started by the user: it gets its turn again.
    ClearStall(magazineId);
    KVClientFiles* files = Files();
    uint32_t index = 0;
    if (files && files->FindQueuedDownloadById(magazineId, &index)) {
        if (index != 0)
            files->MoveDownloadToFront(index);
        const RequestRecord running = GetRunningRequest();
        if (running.code == request::kBackgroundDownload && running.arg1 != magazineId)
            m_cancel.store(1);
    }
    PostRequest(request::kWakeUp, 0, 0, 4);
}

// ---- the worker ------------------------------------------------------------------------

std::vector<uint32_t> KVCommTransaction::StalledIds() const
{
    std::lock_guard<std::mutex> guard(m_state);
    return m_stalled;
}

void KVCommTransaction::Notify(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    // The page note held back goes first, so a screen sees the last page before what follows.
    if (IsWorkerThread())
        m_progress.Flush(&PostNotification);
    PostNotification(message, wParam, lParam);
}

void KVCommTransaction::NotifyProgress(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    m_progress.Progress(&PostNotification, message, wParam, lParam);
}

void KVCommTransaction::TakeNext(RequestRecord* record)
{
    {
        std::lock_guard<std::mutex> lock(m_state);
        m_running = WaitingRecord();
        FlushBacklogLocked();
        if (m_queue.GetCount() == 0 && m_followUp.code == 0) {
            m_idle = true;
            m_idleChanged.notify_all();
        }
    }
    m_queue.Pop(record);
    std::lock_guard<std::mutex> lock(m_state);
    m_cancel.store(0);
    m_running = *record;
    m_slotFreed.notify_all();
}

void KVCommTransaction::WorkerLoop()
{
    m_workerId.store(plat::CurrentThreadId());
    for (;;) {
        RequestRecord record;
        TakeNext(&record);
        {
            std::lock_guard<std::mutex> lock(m_state);
            if (m_stopping)
                return;
        }
        const int ok = RunTransaction(record);
        if (record.code == request::kReadingDownload && !ok) {
            {
                std::lock_guard<std::mutex> lock(m_state);
                m_running = RequestRecord{};
            }
            Notify(notify::kReadingStopped, record.arg1, record.arg2);
        }
        if (record.code == request::kReadingDownload || record.code == request::kBackgroundDownload) {
            if (KVClientFiles* files = Files())
                files->SaveDownloadList();
            // The magazine came, but the storage refused its record or page states: the user
            // is told, as of any other refusal (a failed download has told its own).
            if (ok && StorageErrorOfLastFileChange())
                ReportError(record.code);
        }
        FinishRequest(record);
    }
}

void KVCommTransaction::FinishRequest(const RequestRecord& record)
{
    bool idleSteps = false;
    {
        std::unique_lock<std::mutex> lock(m_state);
        m_running = WaitingRecord();
        m_repeatCount = SameRecord(record, m_lastFinished) ? m_repeatCount + 1 : 0;
        // The finished record's text hold moves on to the last-finished record.
        ReleaseText(m_lastFinished);
        m_lastFinished = record;
        if (m_followUp.code) {
            const RequestRecord followUp = m_followUp;
            m_followUp = RequestRecord{};
            PushLocked(followUp, lock);
        } else {
            idleSteps = m_queue.GetCount() == 0 && m_backlog.empty() && record.code != request::kWebContentQuiet;
        }
    }
    if (idleSteps)
        RunIdleSteps();
}

int KVCommTransaction::RunTransaction(const RequestRecord& record)
{
    // What the storage refused before this request is no reason for its failure.
    KVFile::ClearStorageFault();
    if (g_hook)
        return g_hook(record);
    return RunBuiltIn(record);
}

void KVCommTransaction::RunIdleSteps()
{
    CheckForUpdate();
    if (const IdleCheck check = g_activityCheck.load())
        check(*this);
    StartNextQueuedDownload();
    AppController::Instance().SaveSettings();
}

void KVCommTransaction::CheckForUpdate()
{
    Settings& settings = AppController::Instance().GetSettings();
    if (LoadShared(settings.updateReady))
        return;
    if (LoadShared(settings.newestVersion) == LoadShared(settings.installedVersion))
        return;
    PostRequest(request::kUpdateChunk, 0, 0, 3);
}

void KVCommTransaction::StartNextQueuedDownload()
{
    KVClientFiles* files = Files();
    uint32_t index = 0, magazineId = 0, titleId = 0;
    const std::vector<uint32_t> stalled = StalledIds();
    if (!files || !files->FindQueuedDownload(&index, &magazineId, &titleId, stalled))
        return;
    if (LoadShared(DataFolders::Instance().GetPrivateSettings()->autoDownload) != 1)
        return;
    PostRequest(request::kBackgroundDownload, magazineId, titleId, 4);
    if (index != 0)
        files->SwapDownloads(index, 0);
}

int KVCommTransaction::WaitUntilIdle(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_state);
    return m_idleChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_idle && m_queue.GetCount() == 0 && m_backlog.empty() && m_followUp.code == 0;
    }) ? 1 : 0;
}
