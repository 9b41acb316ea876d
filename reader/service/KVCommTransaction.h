// The worker: screens post requests here and get worker notifications back as posted
// window messages. One worker thread takes the requests by priority and runs the
// transaction of each code; when the queue runs dry it does its idle steps.
#pragma once

#include "DateStamp.h"
#include "ProgressNotes.h"
#include "RequestQueue.h"
#include "RequestTextTable.h"
#include "ServiceBuildTables.h"
#include "StartThread.h"
#include "WorkerRequests.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class KVClientFiles;
struct CatalogRecord;

class KVCommTransaction {
public:
    // Answers of PostRequest: the ones the screens know (WorkerRequests).
    static constexpr int kRefused = WorkerRequests::kRefused;
    static constexpr int kTaken = WorkerRequests::kTaken;
    static constexpr int kTakenWithLocalData = WorkerRequests::kTakenWithLocalData;
    static constexpr uint32_t kRepeatLimit = 10;
    static constexpr uint32_t kKeepAliveMinutes = 5;
    static constexpr uint32_t kReloginMinutes = 10;

    // Posts a worker notification to the main window (message, wParam, lParam).
    using UiPoster = void (*)(uint32_t message, uint32_t wParam, uint32_t lParam);
    // Runs the transaction of a record in place of the built-in ones (tests).
    using TransactionHook = std::function<int(const RequestRecord&)>;
    // The web fetches belong to the feeds, which the reduced build leaves out: when they are
    // linked they hand in their cache check (0 none, 1 fresh, 2 stale) and their fetch.
    using WebCacheCheck = int (*)(const char* text, int kind);
    using WebFetch = int (*)(const char* text, int kind, int tag);

    // What a reader build changes in the worker; each build's start installs its own before
    // the worker starts.
    using BuildTable = WorkerBuildTable;
    static constexpr const BuildTable& kPocketPc = WorkerBuildTable::kPocketPc;
    static void InstallBuildTable(const BuildTable& table) { BuildTable::Install(table); }
    static const BuildTable& GetBuildTable() { return BuildTable::Installed(); }

    static KVCommTransaction& Instance();
    // Tests: stop the worker (it must not be inside a transaction that waits for the
    // test) and drop the object; the next Instance builds a fresh one.
    static void ResetForTests();
    // At exit: a running download saves its state and stops, the worker ends and the
    // object goes, so nothing runs while the process takes its statics down. Answers 0
    // when the worker did not end within waitMs (it is then left as it is).
    static int Shutdown(uint32_t waitMs);
    // Collaborators; set them before the first Instance where it matters.
    static void SetUiPoster(UiPoster poster);
    // Posts through the poster above: the way transactions linked in from outside (the web
    // fetch) report, so every worker notification takes the same road to the window.
    static void PostNotification(uint32_t message, uint32_t wParam, uint32_t lParam);
    static void SetClientFiles(KVClientFiles* files);
    static void SetTransactionHook(TransactionHook hook);
    static void SetWebHandlers(WebCacheCheck check, WebFetch fetch);
    // The usage statistics' upload (0x400E), which only the reduced build knows: its idle
    // check, run after the update check, and its transaction. Unset, 0x400E does nothing.
    using IdleCheck = void (*)(KVCommTransaction& worker);
    using Upload = int (*)(KVCommTransaction& worker);
    static void SetActivityUpload(IdleCheck check, Upload upload);
    static WebCacheCheck GetWebCacheCheck();
    static WebFetch GetWebFetch();

    virtual ~KVCommTransaction();
    KVCommTransaction(const KVCommTransaction&) = delete;
    KVCommTransaction& operator=(const KVCommTransaction&) = delete;

    // kRefused, kTaken or kTakenWithLocalData. Priority 1 is the most urgent, 4 the least,
    // 0 means 2.
    int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority);
    // A request whose first argument is a text (the web fetches): the worker keeps its own
    // copy, so the text may go as soon as this returns.
    int PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority);
    // 0 satisfied from local files, 1 must be fetched, 2 fetch although a local copy loaded.
    int CheckLocalData(uint32_t code, uint32_t a, uint32_t b);
    int HasLocalData(uint32_t notification, uint32_t a, uint32_t b);
    // 1 when the link may be used without a new login (worker side).
    int KeepAlive();
    // The clock timer of the main screens, every 5 seconds (UI side).
    void OnTimerTick();
    void CancelReadingDownload();
    void SetAutoDownload(uint32_t magazineId, int on);
    // The wanted page as the download numbers it: from 1, 0 for none (the viewer's index goes
    // through ReadingPageOfIndex).
    void SetReadingPage(uint16_t page) { m_readingPage.store(page); }
    uint16_t GetReadingPage() const { return m_readingPage.load(); }

    // UI-side helpers that store what a request sends and post it.
    // name: UTF-16, at most 25 characters; numbers: count consecutive 17-byte ASCII fields.
    int RequestRecommend(const char16_t* name, uint32_t count, const char* numbers);
    // Each missing text is replaced by the stored one; 0 when all three are missing.
    int RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3);

    // Download-list controls shared by the screens and the transactions.
    void AddToDownloadList(uint32_t magazineId, int mode);
    void PauseDownload(uint32_t magazineId);
    void DeleteMagazine(uint32_t magazineId);
    // The next list check of 0x400F fetches anyway.
    void ForceBookListFetch() { m_forceBookList.store(1); }

    // Transactions (worker side); each answers 1 or 0.
    int Login(int mode);
    int LoginFailed();
    int SendKeepAlive();
    int FetchMagList(uint32_t listKind, uint32_t variant);
    int FetchCategories(uint32_t variant);
    int FetchListById(uint32_t listId, uint32_t mode);
    int FetchCover(uint32_t magazineId);
    int FetchMissingCovers(uint32_t a, uint32_t b);
    int FetchMissingPrices(uint8_t kind);
    int FetchPrice(uint32_t magazineId, uint32_t kind);
    int DownloadMagazine(uint32_t magazineId);
    int DownloadForReading(uint32_t magazineId, uint32_t titleId);
    int ContinueDownload(uint32_t magazineId, uint32_t titleId);
    int DownloadUpdate();
    int FetchAccountData();
    int RequestMagazineFlag(uint32_t magazineId);
    int UpdateAccount();
    int SendRecommend();
    int SubmitMagazineChoice(uint32_t magazineId, uint32_t choice);
    int FetchMagazineListKind5(uint32_t listArgument);
    // One entry of the suggestion list: its issues become queued downloads.
    void EnqueueFromListReply(const CatalogRecord& entry);
    int HaveSuggestions() const { return m_suggestionsFetched.load(); }

    // The text a request's handle stands for; NULL when unknown.
    const char* GetRequestText(uint32_t handle) const;

    // Worker state the transactions and tests read.
    int IsCancelRequested() const { return m_cancel.load() ? 1 : 0; }
    void ClearCancel() { m_cancel.store(0); }
    void RequestCancel() { m_cancel.store(1); }
    RequestRecord GetRunningRequest() const;
    uint32_t GetRepeatCount() const;
    // Activity stamp: the last successful login or keep-alive (day 0 = never).
    void MarkActivity(const DateStamp& now);
    void MarkLogin(const DateStamp& now);
    DateStamp GetActivityStamp() const;
    DateStamp GetLoginStamp() const;
    // Tests: wait until the worker waits for a request with nothing queued, at most
    // timeoutMs; 1 when it does.
    int WaitUntilIdle(uint32_t timeoutMs);

private:
    KVCommTransaction();

    // How a record left PostRecord.
    enum Placement { kPlacedNowhere, kPlacedQueue, kPlacedFollowUp };

    static uint32_t WorkerEntry(void* self);
    void WorkerLoop();
    int PostRecord(const RequestRecord& record, int localAnswer, Placement* placement);
    // Pushes under the state lock. The UI thread waits for a free slot; the worker never
    // waits on its own queue and keeps what does not fit for later.
    void PushLocked(const RequestRecord& record, std::unique_lock<std::mutex>& lock);
    // What the follow-up slot held before newer took it: dropped when newer is of its kind,
    // else queued.
    void QueueDisplacedLocked(const RequestRecord& displaced, const RequestRecord& newer,
                              std::unique_lock<std::mutex>& lock);
    void FlushBacklogLocked();
    void TakeNext(RequestRecord* record);
    void FinishRequest(const RequestRecord& record);
    int RunTransaction(const RequestRecord& record);
    // One request code: the transaction it runs and the check of what the device already
    // holds for it. The rows are in KVCommTransactionRun.cpp; a code without a row, or a row
    // without a transaction, does nothing, and one without a check is always fetched.
    struct RequestRow {
        uint32_t code;
        int (*run)(KVCommTransaction& worker, const RequestRecord& record) = nullptr;  // answers 1 or 0
        // 0 served by the device's files, 1 to fetch, 2 to fetch over the copy it loaded.
        int (KVCommTransaction::*local)(KVClientFiles* files, uint32_t a, uint32_t b) = nullptr;
        bool withoutFiles = false;  // the check answers from what the worker holds, files or none
        bool text = false;          // the first argument is the handle of a text the worker keeps
    };
    static const RequestRow kRequestRows[];
    static const RequestRow* FindRequestRow(uint32_t code);
    // The transaction of each request code; codes without one do nothing.
    int RunBuiltIn(const RequestRecord& record);
    int FetchWeb(const RequestRecord& record);
    int RunActivityUpload();
    int FetchSuggestions();
    // The second step of construction, run once the object is the process-wide instance.
    void StartWorker();
    void RunIdleSteps();
    void CheckForUpdate();
    void StartNextQueuedDownload();
    void Notify(uint32_t message, uint32_t wParam, uint32_t lParam);
    // A download's page note: thinned out (ProgressNotes); every other note of the worker
    // sends a waiting one first.
    void NotifyProgress(uint32_t message, uint32_t wParam, uint32_t lParam);
    int IsWorkerThread() const;
    int IsOffline() const;
    int CheckCachedList(int listKind, int variant, int requireComplete);
    // The local checks of the request rows (files is never null but for withoutFiles rows).
    int CheckMagList(KVClientFiles* files, uint32_t listKind, uint32_t variant);
    int CheckCover(KVClientFiles* files, uint32_t magazineId, uint32_t);
    int CheckReadingFile(KVClientFiles* files, uint32_t magazineId, uint32_t);
    int CheckBackgroundFile(KVClientFiles* files, uint32_t magazineId, uint32_t);
    int CheckCategories(KVClientFiles* files, uint32_t variant, uint32_t);
    int CheckListById(KVClientFiles* files, uint32_t listId, uint32_t);
    int CheckBookList(KVClientFiles* files, uint32_t, uint32_t);
    int CheckAccountData(KVClientFiles* files, uint32_t, uint32_t);
    int CheckWebCache(KVClientFiles* files, uint32_t handle, uint32_t kind);
    uint32_t IdleMinutesNow() const;
    static bool IsTextCode(uint32_t code);
    // Transaction helpers.
    int EnsureLogin();
    void ReportError(uint32_t requestCode);
    int ConnectOrReport(int kind, uint32_t requestCode);
    int OpenOnServer(uint32_t magazineId, uint32_t value, uint32_t requestCode);
    int StartNewFile(uint32_t magazineId, class PageStateRecord* records);
    int DownloadPages(uint32_t magazineId, uint32_t titleId, bool reading);
    int FetchPage(uint32_t magazineId, uint16_t page);
    int AllPagesPresent(uint32_t magazineId, const class PageStateRecord& records);
    void CloseOnServer();
    int EndDownload(uint32_t magazineId, class PageStateRecord& records, bool reading, int result);
    // Why the background pass that just ended stopped for good (a StallReason, 0 when asking
    // again may bring more).
    uint8_t StopReasonOfPass(uint32_t magazineId, int result) const;
    // Marks the magazine's record stopped with the reason, passes it over for the rest of the
    // run and tells the user when the mark is new.
    void Stall(uint32_t magazineId, uint8_t reason);
    // The magazine goes on: the mark and the passing over end.
    void ClearStall(uint32_t magazineId);
    std::vector<uint32_t> StalledIds() const;
    void ReleaseText(const RequestRecord& record);

    RequestQueue m_queue;
    ThreadRecord m_thread;
    std::atomic<uint32_t> m_cancel{0};
    std::atomic<uint16_t> m_readingPage{0};
    std::atomic<uint8_t> m_forceBookList{0};
    std::atomic<uint8_t> m_accountFetched{0};
    std::atomic<uint8_t> m_suggestionsFetched{0};

    // Shared by the posting threads and the worker.
    mutable std::mutex m_state;
    std::condition_variable m_slotFreed;
    std::condition_variable m_idleChanged;
    RequestRecord m_lastFinished;
    RequestRecord m_running;
    RequestRecord m_followUp;
    uint32_t m_repeatCount = 0;
    std::deque<RequestRecord> m_backlog;
    // Queued magazines whose background download stopped in this run (their records keep
    // why): the idle step passes them over, so they do not hold up the magazines queued
    // behind them, until the user starts one again. A new run tries each once more, so that
    // one whose fault has gone on goes on by itself.
    std::vector<uint32_t> m_stalled;
    RequestTextTable m_texts;
    DateStamp m_activity;
    DateStamp m_login;
    bool m_idle = false;
    bool m_stopping = false;
    std::atomic<uint32_t> m_workerId{0};

    // Worker only: the magazine open on the content server (0 = none).
    uint32_t m_openMagazine = 0;
    bool m_coverExtracted = false;
    uint32_t m_pagesGained = 0;  // pages the running download added to its file
    bool m_contentReached = false;  // the running download got as far as the content server
    ProgressNotes m_progress;
    bool m_defaultFiles = false;

    // Stored by the UI helpers for the account update and recommendation.
    char m_accountField1[17] = {};
    char m_accountField2[33] = {};
    char16_t m_accountField3[33] = {};
    char16_t m_recommendName[26] = {};
    uint8_t m_recommendCount = 0;
    char m_recommendNumbers[3][17] = {};

    // The clock timer's minute seen at the previous tick (UI thread only).
    int m_tickMinute = -1;
};
