// The posting policy and the worker loop with real threads: answers, the follow-up slot,
// the cancel flag, the repeat rule, the idle steps and a worker that never waits on
// its own queue.
#include "TransactionFixture.h"

#include "ClientLists.h"
#include "EventCodes.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"
#include "StringHelpers.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace {

// Matches a run on all four fields: code, both arguments and priority.
bool Same(const RequestRecord& r, uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    return r.code == code && r.arg1 == a && r.arg2 == b && r.priority == priority;
}

}  // namespace

// The worker's start runs once the object is the process-wide instance: what the start
// reaches (the download list's load) finds that same worker, not a second one.
TEST_F(TransactionTest, TheWorkersStartFindsTheInstanceAlreadyStored)
{
    KVCommTransaction* seen = nullptr;
    int loads = 0;
    // Runs inside the worker's start; reading Instance from there shows which object is stored at
    // that moment.
    m_files.onLoadDownloadList = [&] {
        ++loads;
        seen = &KVCommTransaction::Instance();
    };
    KVCommTransaction& worker = Worker();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(seen, &worker);
    EXPECT_EQ(&Worker(), &worker);
    // A second Worker() returns the same object without loading the list again.
    EXPECT_EQ(loads, 1) << "started once";
}

TEST_F(TransactionTest, PostingTheRunningRequestQueuesNothing)
{
    // Holding the code and waiting for its run keeps it in progress while the second posting
    // arrives.
    Hold(request::kCover);
    EXPECT_EQ(1, Worker().PostRequest(request::kCover, 7, 0, 2));
    ASSERT_TRUE(WaitForRuns(request::kCover, 1));
    // An equal request to the running one is accepted with 1 but not queued; priority 0 counts as
    // 2, so it matches the running request.
    EXPECT_EQ(1, Worker().PostRequest(request::kCover, 7, 0, 0));  // priority 0 means 2
    Release(request::kCover);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<uint32_t>{request::kCover}, RunCodes());
}

TEST_F(TransactionTest, FollowUpSlotKeepsTheLastPriorityTwoRequestAndIsQueuedAfterTheRunningOne)
{
    Hold(request::kAccountData);
    ASSERT_EQ(1, Worker().PostRequest(request::kAccountData, 0, 0, 2));
    ASSERT_TRUE(WaitForRuns(request::kAccountData, 1));
    // While account data runs, priority 3 goes to the queue, while each priority 2 request takes
    // the single follow-up slot, so cover 12 replaces cover 11.
    ASSERT_EQ(1, Worker().PostRequest(request::kPrice, 1, 0, 3));      // queued
    ASSERT_EQ(1, Worker().PostRequest(request::kCover, 11, 0, 2));     // follow-up slot
    ASSERT_EQ(1, Worker().PostRequest(request::kCover, 12, 0, 2));     // overwrites it
    Release(request::kAccountData);
    ASSERT_TRUE(WaitIdle());
    const std::vector<RequestRecord> runs = Runs();
    ASSERT_EQ(3u, runs.size());
    // The follow-up runs right after the running request, ahead of the queued price; cover 11
    // never runs, giving three runs in all.
    EXPECT_TRUE(Same(runs[1], request::kCover, 12, 0, 2));
    EXPECT_TRUE(Same(runs[2], request::kPrice, 1, 0, 3));
}

// A request of another kind in the follow-up slot is not lost when a newer one takes the
// slot: the account data the downloads tab asked for still runs after the tab's list.
TEST_F(TransactionTest, FollowUpOfAnotherKindIsQueuedWhenANewerOneTakesTheSlot)
{
    Hold(request::kCover);
    ASSERT_EQ(1, Worker().PostRequest(request::kCover, 1, 0, 2));
    ASSERT_TRUE(WaitForRuns(request::kCover, 1));
    ASSERT_EQ(1, Worker().PostRequest(request::kPrice, 1, 0, 3));        // queued
    ASSERT_EQ(1, Worker().PostRequest(request::kAccountData, 0, 0, 2));  // follow-up slot
    ASSERT_EQ(1, Worker().PostRequest(request::kCover, 12, 0, 2));       // takes the slot
    Release(request::kCover);
    ASSERT_TRUE(WaitIdle());
    const std::vector<RequestRecord> runs = Runs();
    ASSERT_EQ(4u, runs.size());
    // The displaced account-data request runs first, then the newer cover from the slot, then the
    // queued price.
    EXPECT_TRUE(Same(runs[1], request::kAccountData, 0, 0, 2));
    EXPECT_TRUE(Same(runs[2], request::kCover, 12, 0, 2));
    EXPECT_TRUE(Same(runs[3], request::kPrice, 1, 0, 3));
}

TEST_F(TransactionTest, UrgentRequestCancelsARunningBackgroundDownload)
{
    // Starts at -1 so a During action that never ran is told apart from one that saw 0.
    std::atomic<int> cancelSeen{-1};
    Hold(request::kBackgroundDownload);
    // Reads the cancel flag from inside the held run, on the worker thread, once Release lets it
    // go on.
    During(request::kBackgroundDownload, [&](const RequestRecord&) { cancelSeen = Worker().IsCancelRequested(); });
    ASSERT_EQ(1, Worker().PostRequest(request::kBackgroundDownload, 5, 6, 4));
    ASSERT_TRUE(WaitForRuns(request::kBackgroundDownload, 1));
    EXPECT_EQ(0, Worker().IsCancelRequested());
    ASSERT_EQ(1, Worker().PostRequest(request::kPrice, 9, 1, 3));
    // A lower number is more urgent: priority 3 arriving over a running 4 sets the flag at once,
    // before the download ends.
    EXPECT_EQ(1, Worker().IsCancelRequested());  // 3 is more urgent than 4
    Release(request::kBackgroundDownload);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(1, cancelSeen.load());
    // The next request starts with the flag cleared.
    EXPECT_EQ(0, Worker().IsCancelRequested());
}

TEST_F(TransactionTest, LessUrgentRequestLeavesTheRunningOneAlone)
{
    Hold(request::kCover);
    ASSERT_EQ(1, Worker().PostRequest(request::kCover, 1, 0, 2));
    ASSERT_TRUE(WaitForRuns(request::kCover, 1));
    // Priority 4 is less urgent than the running 2, so the flag stays clear.
    ASSERT_EQ(1, Worker().PostRequest(request::kBackgroundDownload, 1, 0, 4));
    EXPECT_EQ(0, Worker().IsCancelRequested());
    Release(request::kCover);
    ASSERT_TRUE(WaitIdle());
}

TEST_F(TransactionTest, SameRequestRepeatedTenTimesIsRefusedUntilAnotherFinishes)
{
    // Eleven identical postings each run to the end: the first plus ten repeats bring the repeat
    // count to 10, and the twelfth identical posting is refused.
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(1, Worker().PostRequest(request::kCover, 3, 0, 2)) << i;
        ASSERT_TRUE(WaitIdle());
    }
    EXPECT_EQ(10u, Worker().GetRepeatCount());
    EXPECT_EQ(0, Worker().PostRequest(request::kCover, 3, 0, 2));
    // A request with another argument is accepted and, once it has run, resets the rule, so the
    // first request is accepted again: 11 + 1 + 1 = 13 runs.
    EXPECT_EQ(1, Worker().PostRequest(request::kCover, 4, 0, 2));  // another request is fine
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(1, Worker().PostRequest(request::kCover, 3, 0, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(13u, Runs().size());
}

TEST_F(TransactionTest, OfflineProgramRefusesEveryPostingLoginIncluded)
{
    // Offline refuses every posting, login too; setting the state back to logged in makes postings
    // go through again.
    GetSettings().onlineState = Settings::kOnlineOffline;
    EXPECT_EQ(0, Worker().PostRequest(request::kLogin, 1, 0, 1));
    EXPECT_EQ(0, Worker().PostRequest(request::kCover, 1, 0, 2));
    GetSettings().onlineState = Settings::kOnlineLoggedIn;
    EXPECT_EQ(1, Worker().PostRequest(request::kCover, 1, 0, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<uint32_t>{request::kCover}, RunCodes());
}

TEST_F(TransactionTest, QueueRunsByPriorityAndEqualPrioritiesInArrivalOrder)
{
    Hold(request::kLogin);
    ASSERT_EQ(1, Worker().PostRequest(request::kLogin, 1, 0, 1));
    ASSERT_TRUE(WaitForRuns(request::kLogin, 1));
    // Queued behind the held login: background at 4, two prices at 3, keep-alive at 1, and a
    // repeat of price 1 that is dropped as already queued.
    Worker().PostRequest(request::kBackgroundDownload, 1, 0, 4);
    Worker().PostRequest(request::kPrice, 1, 0, 3);
    Worker().PostRequest(request::kPrice, 2, 0, 3);
    Worker().PostRequest(request::kKeepAlive, 0, 0, 1);
    Worker().PostRequest(request::kPrice, 1, 0, 3);  // already queued
    Release(request::kLogin);
    ASSERT_TRUE(WaitIdle());
    const std::vector<RequestRecord> runs = Runs();
    ASSERT_EQ(5u, runs.size());
    // After the login, the keep-alive runs first, then the prices in arrival order, then the
    // background download: five runs.
    EXPECT_EQ(request::kKeepAlive, runs[1].code);
    EXPECT_TRUE(Same(runs[2], request::kPrice, 1, 0, 3));
    EXPECT_TRUE(Same(runs[3], request::kPrice, 2, 0, 3));
    EXPECT_EQ(request::kBackgroundDownload, runs[4].code);
}

TEST_F(TransactionTest, WorkerPostingIntoItsOwnFullQueueGoesOn)
{
    Hold(request::kLogin);
    ASSERT_EQ(1, Worker().PostRequest(request::kLogin, 1, 0, 1));
    ASSERT_TRUE(WaitForRuns(request::kLogin, 1));
    // Ten waiting requests fill the queue.
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_EQ(1, Worker().PostRequest(request::kPrice, i, 0, 3));
    // Inside its transaction the worker posts three more; it must not wait for itself.
    During(request::kLogin, [&](const RequestRecord&) {
        for (uint32_t i = 0; i < 3; ++i)
            Worker().PostRequest(request::kMagazineFlag, i, 0, 3);
    });
    Release(request::kLogin);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(14u, Runs().size());
}

TEST_F(TransactionTest, PosterWaitsForAFreeSlotWhileTenRequestsWait)
{
    Hold(request::kLogin);
    ASSERT_EQ(1, Worker().PostRequest(request::kLogin, 1, 0, 1));
    ASSERT_TRUE(WaitForRuns(request::kLogin, 1));
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_EQ(1, Worker().PostRequest(request::kPrice, i, 0, 3));
    std::atomic<bool> posted{false};
    // A second thread, because this posting blocks while ten requests wait.
    std::thread poster([&] {
        Worker().PostRequest(request::kPrice, 99, 0, 3);
        posted = true;
    });
    // The eleventh posting can only return once the worker has taken a request.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // After 50 ms the poster is still blocked; releasing the login lets the worker take a request
    // and free a slot, so join returns and 12 runs follow.
    EXPECT_FALSE(posted.load());
    Release(request::kLogin);
    poster.join();
    EXPECT_TRUE(posted.load());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(12u, Runs().size());
}

TEST_F(TransactionTest, WebFetchTextIsCopiedAndComparedByContent)
{
    Hold(request::kLogin);
    ASSERT_EQ(1, Worker().PostRequest(request::kLogin, 1, 0, 1));
    ASSERT_TRUE(WaitForRuns(request::kLogin, 1));
    std::vector<std::string> seen;
    std::mutex seenLock;
    During(request::kWebContent, [&](const RequestRecord& r) {
        const char* text = Worker().GetRequestText(r.arg1);
        std::lock_guard<std::mutex> g(seenLock);
        seen.push_back(text ? text : "(none)");
    });
    // The worker copies the text when it is posted: the second posting of equal text is dropped as
    // a duplicate though it is the same buffer rewritten, and overwriting the buffer afterwards
    // does not reach the runs.
    char buffer[32];
    std::strcpy(buffer, "channel=7");
    ASSERT_EQ(1, Worker().PostTextRequest(request::kWebContent, buffer, 0x10001, 3));
    std::strcpy(buffer, "channel=7");  // another buffer of the same text: the same request
    ASSERT_EQ(1, Worker().PostTextRequest(request::kWebContent, buffer, 0x10001, 3));
    std::strcpy(buffer, "channel=8");
    ASSERT_EQ(1, Worker().PostTextRequest(request::kWebContent, buffer, 0x10001, 3));
    std::memset(buffer, 'x', sizeof(buffer) - 1);  // the poster's buffer changes
    Release(request::kLogin);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<std::string>{"channel=7", "channel=8"}), seen);
}

TEST_F(TransactionTest, WebFetchFreshInTheCacheIsRefused)
{
    m_files.webCache[{"feed", 2}] = KVClientFiles::kCacheFresh;
    m_files.webCache[{"old", 2}] = KVClientFiles::kCacheStale;
    // A fresh cache entry is refused with 0, a stale one accepted with 2, and a null text refused,
    // so only the stale fetch runs.
    EXPECT_EQ(0, Worker().PostTextRequest(request::kWebContent, "feed", 0x20005, 2));
    EXPECT_EQ(2, Worker().PostTextRequest(request::kWebContent, "old", 0x20005, 2));
    EXPECT_EQ(0, Worker().PostTextRequest(request::kWebContent, nullptr, 0x20005, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(1u, Runs().size());
}

TEST_F(TransactionTest, NoIdleStepsAfterAQuietWebFetch)
{
    // An installed version below the newest one makes the idle steps ask for an update chunk.
    GetSettings().installedVersion = 258;
    GetSettings().newestVersion = 259;
    // Holding the chunk code keeps the update from running on past the point WaitForRuns checks.
    Hold(request::kUpdateChunk);
    ASSERT_EQ(1, Worker().PostTextRequest(request::kWebContentQuiet, "page", 0x10001, 2));
    ASSERT_TRUE(WaitIdle());
    // A quiet web fetch ends without idle steps, so no chunk is requested.
    EXPECT_EQ(std::vector<uint32_t>{request::kWebContentQuiet}, RunCodes());
    // Any other request ends with the idle steps, which ask for the update.
    ASSERT_EQ(1, Worker().PostTextRequest(request::kWebContent, "page", 0x10001, 2));
    ASSERT_TRUE(WaitForRuns(request::kUpdateChunk, 1));
    Release(request::kUpdateChunk);
    ASSERT_TRUE(WaitIdle());
}

TEST_F(TransactionTest, UpdateChunksStopAfterTenRepeatsUntilAnotherRequestRuns)
{
    GetSettings().installedVersion = 258;
    GetSettings().newestVersion = 259;
    // The wake-up's idle steps fetch one chunk each: the first plus ten repeats, so 1 + 11 = 12
    // runs and a repeat count of 10.
    ASSERT_EQ(1, Worker().PostRequest(request::kWakeUp, 0, 0, 4));
    ASSERT_TRUE(WaitIdle());
    // One chunk per idle step: the first and ten repeats.
    EXPECT_EQ(11u, Worker().GetRepeatCount() + 1);
    EXPECT_EQ(12u, Runs().size());
    // With the update ready, a second wake-up adds only itself: 13 runs.
    GetSettings().updateReady = 1;
    ASSERT_EQ(1, Worker().PostRequest(request::kWakeUp, 0, 0, 4));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(13u, Runs().size());
}

TEST_F(TransactionTest, IdleStepContinuesTheFirstQueuedDownloadWhenAutomaticDownloadIsOn)
{
    // Fields are id, titleId, state and complete: 10 has state 1 and 20 is complete, so neither
    // counts as queued and 30 is picked.
    m_files.downloads = {{10, 100, 1, 0}, {20, 200, 2, 1}, {30, 300, 2, 0}};
    Answer(request::kBackgroundDownload, 1);
    // Marking the record complete during the run leaves nothing queued afterwards, so the idle
    // steps stop after one download.
    During(request::kBackgroundDownload, [&](const RequestRecord& r) {
        std::lock_guard<std::mutex> g(m_files.lock);
        if (auto* d = m_files.Find(r.arg1))
            d->complete = 1;
    });
    DataFolders::Instance().GetPrivateSettings()->autoDownload = 1;
    ASSERT_EQ(1, Worker().PostRequest(request::kWakeUp, 0, 0, 4));
    ASSERT_TRUE(WaitIdle());
    const std::vector<RequestRecord> runs = Runs();
    ASSERT_EQ(2u, runs.size());
    // The picked download posts its id and title id at priority 4.
    EXPECT_TRUE(Same(runs[1], request::kBackgroundDownload, 30, 300, 4));
    EXPECT_EQ(30u, m_files.downloads[0].id);  // swapped with the first record
    EXPECT_GE(m_files.saves, 1);              // the list is saved after the download
}

TEST_F(TransactionTest, IdleStepLeavesQueuedDownloadsAloneWhenAutomaticDownloadIsOff)
{
    m_files.downloads = {{30, 300, 2, 0}};
    // With automatic download off, the queued record is left alone and only the wake-up runs.
    DataFolders::Instance().GetPrivateSettings()->autoDownload = 0;
    ASSERT_EQ(1, Worker().PostRequest(request::kWakeUp, 0, 0, 4));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<uint32_t>{request::kWakeUp}, RunCodes());
}

TEST_F(TransactionTest, FailedReadingDownloadReportsStoppedAndSavesTheList)
{
    // An answer of 0 makes the reading download fail; the stop notification carries the request's
    // two arguments.
    Answer(request::kReadingDownload, 0);
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, 77, 700, 2));
    // The notification is posted from the worker thread, so the test waits for it before checking.
    ASSERT_TRUE(NoteRecorder::Get().WaitFor(notify::kReadingStopped));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<Note>{{notify::kReadingStopped, 77, 700}}), NoteRecorder::Get().Notes());
    EXPECT_GE(m_files.saves, 1);
}

TEST_F(TransactionTest, CancelReadingDownloadStopsOnlyAReadingDownload)
{
    Hold(request::kCover);
    ASSERT_EQ(1, Worker().PostRequest(request::kCover, 1, 0, 2));
    ASSERT_TRUE(WaitForRuns(request::kCover, 1));
    // The running request is a cover, so cancelling a reading download leaves the flag clear.
    Worker().CancelReadingDownload();
    EXPECT_EQ(0, Worker().IsCancelRequested());
    Release(request::kCover);
    ASSERT_TRUE(WaitIdle());

    Hold(request::kReadingDownload);
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, 5, 50, 2));
    ASSERT_TRUE(WaitForRuns(request::kReadingDownload, 1));
    // Now the running request is a reading download, and the flag is set.
    Worker().CancelReadingDownload();
    EXPECT_EQ(1, Worker().IsCancelRequested());
    Release(request::kReadingDownload);
    ASSERT_TRUE(WaitIdle());
    // The last run is a wake-up.
    EXPECT_EQ(request::kWakeUp, RunCodes().back());
}

TEST_F(TransactionTest, AutomaticDownloadOnMovesTheMagazineFirstAndCancelsAnotherOne)
{
    m_files.downloads = {{10, 100, 2, 0}, {20, 200, 2, 0}};
    // Automatic download starts off; both magazines are queued and 10 is running.
    DataFolders::Instance().GetPrivateSettings()->autoDownload = 0;
    Hold(request::kBackgroundDownload);
    ASSERT_EQ(1, Worker().PostRequest(request::kBackgroundDownload, 10, 100, 4));
    ASSERT_TRUE(WaitForRuns(request::kBackgroundDownload, 1));
    // Turning automatic download on for 20 sets the setting, moves 20 to the front and cancels the
    // running download of 10; turning it off clears only the setting here.
    Worker().SetAutoDownload(20, 1);
    EXPECT_EQ(1, DataFolders::Instance().GetPrivateSettings()->autoDownload);
    EXPECT_EQ(20u, m_files.downloads[0].id);
    EXPECT_EQ(1, Worker().IsCancelRequested());
    Worker().SetAutoDownload(20, 0);
    EXPECT_EQ(0, DataFolders::Instance().GetPrivateSettings()->autoDownload);
    Release(request::kBackgroundDownload);
    ASSERT_TRUE(WaitIdle());
}

// One row: a request code, its two arguments, an optional arrangement of the fake files, and
// CheckLocalData's expected answer.
struct LocalCase {
    const char* name;
    uint32_t code, a, b;
    std::function<void(FakeClientFiles&)> arrange;
    int expected;
};

class TransactionLocalDataTest : public TransactionTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(TransactionLocalDataTest, AnswersFromTheFilesOnTheDevice)
{
    const LocalCase& c = GetParam();
    // The files are arranged before Worker() is first called for this test.
    if (c.arrange)
        c.arrange(m_files);
    EXPECT_EQ(c.expected, Worker().CheckLocalData(c.code, c.a, c.b));
}

using F = FakeClientFiles;
// Answers read 0 for complete local data, 1 for none, 2 for partial or stale. A list kind of 0
// looks up list (3, 0) and ignores missing pictures; categories look up kind 4; the id lookup
// takes a uint16_t, so 0x10007 finds entry 7; a stale book list still answers 0.
INSTANTIATE_TEST_SUITE_P(
    Table, TransactionLocalDataTest,
    ::testing::Values(
        LocalCase{"ListNone", request::kMagList, 1, 2, nullptr, 1},
        LocalCase{"ListFreshWithPictures", request::kMagList, 1, 2,
                  [](F& f) { f.cachedLists[{1, 2}] = F::kCacheFresh; }, 0},
        LocalCase{"ListFreshPicturesMissing", request::kMagList, 1, 2,
                  [](F& f) { f.cachedLists[{1, 2}] = F::kCacheFresh; f.allPictures = 0; }, 2},
        LocalCase{"ListStale", request::kMagList, 2, 1, [](F& f) { f.cachedLists[{2, 1}] = F::kCacheStale; }, 2},
        LocalCase{"SpecialListFresh", request::kMagList, 0, 0,
                  [](F& f) { f.cachedLists[{3, 0}] = F::kCacheFresh; f.allPictures = 0; }, 0},
        LocalCase{"UnknownListKind", request::kMagList, 9, 0, nullptr, 1},
        LocalCase{"CoverThere", request::kCover, 5, 0, [](F& f) { f.covers.insert(5); }, 0},
        LocalCase{"CoverMissing", request::kCover, 5, 0, nullptr, 1},
        LocalCase{"ReadingNoFile", request::kReadingDownload, 5, 0, nullptr, 1},
        LocalCase{"ReadingPartial", request::kReadingDownload, 5, 0, [](F& f) { f.scans[5] = F::kScanPartial; }, 2},
        LocalCase{"ReadingComplete", request::kReadingDownload, 5, 0, [](F& f) { f.scans[5] = F::kScanComplete; }, 0},
        LocalCase{"BackgroundFlaggedOnly", request::kBackgroundDownload, 5, 0,
                  [](F& f) { f.scans[5] = F::kScanFlaggedPresent; }, 1},
        LocalCase{"BackgroundComplete", request::kBackgroundDownload, 5, 0,
                  [](F& f) { f.scans[5] = F::kScanComplete; }, 0},
        LocalCase{"CategoriesBadVariant", request::kCategories, 4, 0, nullptr, 0},
        LocalCase{"CategoriesStale", request::kCategories, 2, 0, [](F& f) { f.cachedLists[{4, 2}] = F::kCacheStale; }, 2},
        LocalCase{"ListByIdFreshWithPrices", request::kListById, 0x10007, 0,
                  [](F& f) { f.listsById[7] = F::kCacheFresh; }, 0},
        LocalCase{"ListByIdPricesMissing", request::kListById, 7, 0,
                  [](F& f) { f.listsById[7] = F::kCacheFresh; f.allPrices = 0; }, 2},
        LocalCase{"BookListCached", request::kBookList, 0, 0, [](F& f) { f.cachedLists[{5, 1}] = F::kCacheStale; }, 0},
        LocalCase{"AccountDataNotFetched", request::kAccountData, 0, 0, nullptr, 1},
        LocalCase{"OtherCode", request::kWakeUp, 0, 0, nullptr, 1}),
    [](const ::testing::TestParamInfo<LocalCase>& info) { return std::string(info.param.name); });

TEST_F(TransactionTest, CompleteMagazineIsMarkedAndItsBackgroundDownloadReportedComplete)
{
    m_files.downloads = {{5, 50, 2, 0}};
    m_files.scans[5] = F::kScanComplete;
    // A posting for a magazine whose file scans complete is refused with 0, and the record is
    // marked complete and viewed.
    EXPECT_EQ(0, Worker().PostRequest(request::kReadingDownload, 5, 50, 2));
    EXPECT_EQ(1, m_files.downloads[0].complete);
    EXPECT_EQ(1, m_files.downloads[0].viewMark);
    // The background posting is refused too, and the window is told the download is complete with
    // the magazine id and 0.
    EXPECT_EQ(0, Worker().PostRequest(request::kBackgroundDownload, 5, 50, 4));
    EXPECT_EQ((std::vector<Note>{{notify::kBackgroundComplete, 5, 0}}), NoteRecorder::Get().Notes());
}

TEST_F(TransactionTest, HasLocalDataMapsListNotificationsToTheirRequests)
{
    // Lists (1, 1), (4, 3) and (5, 1) and list id 9 are fresh; no cover file is arranged.
    m_files.cachedLists[{1, 1}] = F::kCacheFresh;
    m_files.cachedLists[{4, 3}] = F::kCacheFresh;
    m_files.cachedLists[{5, 1}] = F::kCacheFresh;
    m_files.listsById[9] = F::kCacheFresh;
    EXPECT_EQ(1, Worker().HasLocalData(notify::kListReady, 1, 1));
    EXPECT_EQ(0, Worker().HasLocalData(notify::kListReady, 2, 2));
    // Second argument 4 selects the categories list with the first as variant, so (3, 4) finds (4,
    // 3); (0, 5) finds the book list (5, 1).
    EXPECT_EQ(1, Worker().HasLocalData(notify::kListReady, 3, 4));
    EXPECT_EQ(1, Worker().HasLocalData(notify::kListReady, 0, 5));
    EXPECT_EQ(1, Worker().HasLocalData(notify::kListByIdReady, 9, 0));
    // No cover file for 9, so no local data.
    EXPECT_EQ(0, Worker().HasLocalData(notify::kCoverReady, 9, 0));
}

// The running download's record may have been moved down the list meanwhile; its files
// are still open, so they go only when the download has ended.
TEST_F(TransactionTest, DeletingTheRunningDownloadOnlyMarksItWhereverItsRecordIs)
{
    // 20 is appended before 10, so the running download's record is not the first one.
    for (uint32_t id : {20u, 10u}) {
        // Records are built by placement new in malloc'd storage before being handed to the list.
        auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
        r->magazineId = id;
        r->downloadState = 2;
        ClientLists::Downloads().Append(r);
    }
    Hold(request::kBackgroundDownload);
    ASSERT_EQ(1, Worker().PostRequest(request::kBackgroundDownload, 10, 100, 4));
    ASSERT_TRUE(WaitForRuns(request::kBackgroundDownload, 1));

    // Deleting the running magazine only sets the delete mark to 10, while its record leaves the
    // list at once.
    Worker().DeleteMagazine(10);
    EXPECT_EQ(10u, KVDownloadList::GetDeleteMark());
    EXPECT_EQ(nullptr, KVDownloadList::FindRecord(10));
    Release(request::kBackgroundDownload);
    ASSERT_TRUE(WaitIdle());
}

// The download list reaches the worker through its hooks: what runs, cancelling, posting.
TEST_F(TransactionTest, DownloadListControlsGoThroughTheWorker)
{
    for (uint32_t id : {10u, 20u}) {
        auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
        r->magazineId = id;
        r->downloadState = 2;
        WStrCopy(r->title, id == 10 ? u"Ten" : u"Twenty");
        ClientLists::Downloads().Append(r);
    }
    Hold(request::kBackgroundDownload);
    ASSERT_EQ(1, Worker().PostRequest(request::kBackgroundDownload, 10, 100, 4));
    ASSERT_TRUE(WaitForRuns(request::kBackgroundDownload, 1));

    // The running magazine is only marked; another one goes at once.
    Worker().DeleteMagazine(10);
    EXPECT_EQ(10u, KVDownloadList::GetDeleteMark());
    // A magazine that is not running is deleted at once and the mark stays 10, leaving the list
    // empty.
    Worker().DeleteMagazine(20);
    EXPECT_EQ(10u, KVDownloadList::GetDeleteMark());
    EXPECT_EQ(0, ClientLists::Downloads().GetCount());

    // The flag is cleared first so that the check below sees only what PauseDownload sets.
    Worker().ClearCancel();
    auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
    r->magazineId = 30;
    r->downloadState = 2;
    ClientLists::Downloads().Append(r);
    // Pausing sets the cancel flag and turns state 2 into 1.
    Worker().PauseDownload(30);
    EXPECT_EQ(1, Worker().IsCancelRequested());
    EXPECT_EQ(1, KVDownloadList::FindRecord(30)->downloadState);

    NoteRecorder::Get().Clear();
    // Requeueing the stopped record reports its result to the window with both arguments 0.
    Worker().AddToDownloadList(30, 2);  // stopped -> queued
    EXPECT_EQ((std::vector<Note>{{notify::kDownloadListResult, 0, 0}}), NoteRecorder::Get().Notes());
    Release(request::kBackgroundDownload);
    ASSERT_TRUE(WaitIdle());
    // After the held download ends, the last run is a wake-up.
    EXPECT_EQ(request::kWakeUp, RunCodes().back());
}
