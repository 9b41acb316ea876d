// The main road of the service client against the test double: log in, keep the link,
// lists, covers and prices from the device or the service, the three downloads with
// resume, refusals, status 131 and the update package.
#include "WorkerE2EFixture.h"

#include "DataFolders.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVPath.h"
#include "LastError.h"
#include "ServiceHooks.h"
#include "TransactionRequests.h"

#include "servicedouble/DefaultScript.h"

#include "platform/PlatformFileFaults.h"

#include <algorithm>
#include <numeric>

using namespace servicedouble;

namespace {

std::vector<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> v(last - first + 1);
    std::iota(v.begin(), v.end(), first);
    return v;
}

uint32_t TableOffset(const std::vector<unsigned char>& file, uint32_t page)
{
    const size_t at = 56 + size_t(page - 1) * 9;
    if (file.size() < at + 4)
        return 0;
    return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
           uint32_t(file[at + 3]) << 24;
}

// A download's notes: the start, then its page notes thinned out (the first page's at once,
// the last one's before the completion, in between any in page order), then the completion.
void ExpectPageNotes(const std::vector<Note>& notes, const Note& started, uint32_t pageCode, const Note& complete)
{
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(started, notes.front());
    EXPECT_EQ(complete, notes.back());
    EXPECT_EQ((Note{pageCode, started.w, 1}), notes[1]) << "the first page is announced at once";
    EXPECT_EQ((Note{pageCode, started.w, started.l}), notes[notes.size() - 2]) << "the last page before the end";
    for (size_t i = 1; i + 1 < notes.size(); ++i) {
        EXPECT_EQ(pageCode, notes[i].code);
        if (i > 1) {
            EXPECT_GT(notes[i].l, notes[i - 1].l) << "in page order, each once";
        }
    }
}

}  // namespace

TEST_F(WorkerE2E, LogsInAtStartThenKeepsAliveOrLogsInAgainByIdleTime)
{
    LogIn();
    EXPECT_EQ(Settings::kOnlineLoggedIn, GetSettings().onlineState);
    EXPECT_EQ(std::vector<uint16_t>{0x8003}, CodesSent());

    service.Log().Clear();
    AdvanceMinutes(3);
    ASSERT_EQ(1, Worker().PostRequest(request::kAccountData, 0, 0, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<uint16_t>{0x8121}, CodesSent());

    service.Log().Clear();
    AdvanceMinutes(7);  // 7 minutes after the login: keep-alive first
    ASSERT_EQ(1, Worker().PostRequest(request::kPrice, 9001, 1, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<uint16_t>{0x8007, 0x8125}), CodesSent());

    service.Log().Clear();
    AdvanceMinutes(11);  // idle more than 10 minutes since the keep-alive: log in again
    ASSERT_EQ(1, Worker().PostRequest(request::kPrice, 9001, 2, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<uint16_t>{0x8003, 0x8125}), CodesSent());
    EXPECT_EQ(2u, NotesOf({notify::kLoggedIn}).size());
}

TEST_F(WorkerE2E, ListsCoversAndPricesComeFromTheDeviceWhileFresh)
{
    service.WithModel([](ServiceModel& m) {
        m.prices[SampleData::kTitleId] = {SampleData::kTitleId, 5, 0, 0, 0, 0, 0, 0, 0};
        return 0;
    });
    LogIn();
    FetchList();
    EXPECT_EQ((std::vector<Note>{{notify::kListReady, 1, 1}, {notify::kPicturesReady, 1, 1},
                                 {notify::kListReady, 1, 17}}),
              NotesOf({notify::kListReady, notify::kPicturesReady}));
    EXPECT_EQ(1u, service.Log().WithCode(0x8125).size());  // the missing price was fetched
    // Fresh, with every picture: nothing to fetch.
    EXPECT_EQ(0, Worker().PostRequest(request::kMagList, 1, 1, 2));

    ASSERT_EQ(1, Worker().PostRequest(request::kCover, SampleData::kMagazineId, 0, 2));
    ASSERT_TRUE(WaitNote(notify::kCoverReady));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(0, Worker().PostRequest(request::kCover, SampleData::kMagazineId, 0, 2));

    ASSERT_EQ(1, Worker().PostRequest(request::kListById, SampleData::kListId, 1, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(0, Worker().PostRequest(request::kListById, SampleData::kListId, 1, 2));

    // A new login makes every cached list stale: kept for the screen, fetched again.
    AdvanceMinutes(12);
    ASSERT_EQ(1, Worker().PostRequest(request::kAccountData, 0, 0, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(2, Worker().PostRequest(request::kMagList, 1, 1, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(2u, service.Log().WithCode(0x8101).size());
}

TEST_F(WorkerE2E, DownloadCutInTheMiddleOfAPageResumesToTheSameBytes)
{
    workerbench::MagazineShape shape;
    ServeAndList(shape);
    ReadToTheEnd();
    ExpectPageNotes(NotesOf({notify::kReadingStarted, notify::kReadingPage, notify::kReadingComplete,
                             notify::kReadingStopped, notify::kError}),
                    {notify::kReadingStarted, kMagazineId, shape.pageCount}, notify::kReadingPage,
                    {notify::kReadingComplete, kMagazineId, 0});
    const std::vector<unsigned char> clean = MagazineBytes(kMagazineId);
    ASSERT_GT(clean.size(), shape.pageCount * shape.pageSize);

    Worker().DeleteMagazine(kMagazineId);
    ASSERT_TRUE(MagazineBytes(kMagazineId).empty());
    NoteRecorder::Get().Clear();
    service.Log().Clear();

    // The reply to page 6 breaks off after 1500 bytes, in the middle of the page record.
    bool cut = false;
    service.SetHook(0x8207, [this, &cut](const servicedouble::RequestRecord& r, ServiceModel& m) {
        if (r.fields.Numbers("pages") == std::vector<uint32_t>{6} && !cut) {
            cut = true;
            service.Plan().ForNextRequests({Fault::CutAfter, 1500}, 1, uint16_t(0x8207));
        }
        return DefaultScript::Answer(r, m);
    });
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    ASSERT_TRUE(WaitNote(notify::kReadingStopped));
    ASSERT_TRUE(WaitIdle());
    const std::vector<unsigned char> partial = MagazineBytes(kMagazineId);
    EXPECT_EQ(0xFFFFFFFFu, TableOffset(partial, 6));  // the cut page is not claimed
    EXPECT_NE(0xFFFFFFFFu, TableOffset(partial, 5));
    EXPECT_EQ(KVClientFiles::kScanFlaggedPresent, Files().ScanMagFile(kMagazineId, 0));  // pages 1-3 carry flag 1

    service.Log().Clear();
    ReadToTheEnd(2);
    EXPECT_EQ(Range(6, shape.pageCount), PagesRequested());
    EXPECT_TRUE(clean == MagazineBytes(kMagazineId));

    // Complete on the device: the posting is refused and the record marked.
    EXPECT_EQ(0, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    LoadListRecord listed;
    ASSERT_TRUE(KVDownloadList::CopyRecord(kMagazineId, &listed));
    EXPECT_EQ(1, listed.complete);
    EXPECT_EQ(1, listed.viewMark);
}

// The storage fills while page 6 is written: the part of the page that got in is taken back,
// the user is told that the storage is full (not that the network failed), and once there is
// room again the download resumes to the bytes of a clean one.
TEST_F(WorkerE2E, DownloadCutByAFullStorageSaysSoAndResumesToTheSameBytes)
{
    workerbench::MagazineShape shape;
    ServeAndList(shape);
    ReadToTheEnd();
    const std::vector<unsigned char> clean = MagazineBytes(kMagazineId);
    const uint32_t page6 = TableOffset(clean, 6);
    ASSERT_GT(page6, 0u);
    Worker().DeleteMagazine(kMagazineId);
    NoteRecorder::Get().Clear();

    struct RoomBack {
        ~RoomBack() { plat::FileFaults::Reset(); }
    } roomBack;
    // Room for the file up to the middle of page 6 (less the table entries written on the way).
    plat::FileFaults::ScriptFull(dir.Str() + "/save/mag", page6 + shape.pageSize / 2);
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    ASSERT_TRUE(WaitNote(notify::kReadingStopped));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<Note>{{notify::kError, notify::ErrorParam(kErrorStorageFull, request::kReadingDownload), request::kReadingDownload},
                                 {notify::kReadingStopped, kMagazineId, kTitleId}}),
              NotesOf({notify::kError, notify::kReadingStopped}));
    const std::vector<unsigned char> partial = MagazineBytes(kMagazineId);
    EXPECT_EQ(0xFFFFFFFFu, TableOffset(partial, 6));
    EXPECT_EQ(partial.size(), page6) << "the file ends where the last whole page ends";

    plat::FileFaults::Reset();
    ReadToTheEnd(2);
    EXPECT_EQ(clean.size(), MagazineBytes(kMagazineId).size());
    EXPECT_TRUE(clean == MagazineBytes(kMagazineId));
}

// A program folder that cannot be written: the list that arrived cannot be kept, and the
// failure names the storage, not the network.
TEST_F(WorkerE2E, ListThatCannotBeKeptInAReadOnlyFolderSaysSo)
{
    LogIn();
    struct Writable {
        ~Writable() { plat::FileFaults::Reset(); }
    } writable;
    plat::FileFaults::ScriptReadOnly(dir.Str() + "/save");
    NoteRecorder::Get().Clear();
    ASSERT_EQ(1, Worker().PostRequest(request::kMagList, 1, 1, 2));
    ASSERT_TRUE(WaitNote(notify::kError));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<Note>{{notify::kError, notify::ErrorParam(kErrorStorageLocked, request::kMagList), request::kMagList}}), NotesOf({notify::kError}));
}

TEST_F(WorkerE2E, ReadingDownloadJumpsToThePageTheViewerShows)
{
    ASSERT_NO_FATAL_FAILURE(ReadFortyPagesTurningAtPageFive([this] { Worker().SetReadingPage(30); }));
    std::vector<uint32_t> expected = Range(1, 5);
    for (uint32_t p : Range(30, 40))
        expected.push_back(p);
    EXPECT_EQ(expected, PagesRequested());
    EXPECT_EQ((std::vector<Note>{{notify::kWaitedPageArrived, kMagazineId, 30}}),
              NotesOf({notify::kWaitedPageArrived}));
    EXPECT_TRUE(NotesOf({notify::kReadingComplete}).empty());
    EXPECT_EQ(0, Worker().GetReadingPage());

    // The pages skipped over come with the next download.
    service.Log().Clear();
    ASSERT_EQ(2, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    ASSERT_TRUE(WaitNote(notify::kReadingComplete));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Range(6, 29), PagesRequested());
}

// The viewer counts its pages from 0 and says which one it wants through its request hook,
// as the reader wires it; the download counts from 1 on the wire and in its notes, and the
// viewer shows the page one below the number the wanted-page note carries. Turning to the
// viewer's page 29 (the 30th) while page 5 arrives must make the 30th come next and be the
// one announced, never its neighbour; a page the service answers without is not announced.
class WantedPageE2E : public WorkerE2E, public ::testing::WithParamInterface<bool> {};

TEST_P(WantedPageE2E, ThePageTheViewerWantsIsTheOneFetchedNextAndAnnounced)
{
    constexpr uint16_t kViewerIndex = 29;
    const bool served = GetParam();
    static TransactionRequests reader;
    ServiceHooks::SetWorkerRequests(&reader);  // as the reader wires it
    ASSERT_NO_FATAL_FAILURE(ReadFortyPagesTurningAtPageFive([] { ServiceHooks::Worker().SetReadingPage(kViewerIndex); },
                                                            served ? std::vector<uint32_t>{} : std::vector<uint32_t>{30}));

    const std::vector<uint32_t> requested = PagesRequested();
    ASSERT_GT(requested.size(), 5u);
    EXPECT_EQ(kViewerIndex + 1u, requested[5]) << "the viewer's page is the next one fetched";
    const std::vector<Note> wanted = NotesOf({notify::kWaitedPageArrived});
    const uint32_t onFile = TableOffset(MagazineBytes(kMagazineId), kViewerIndex + 1u);
    if (!served) {
        EXPECT_TRUE(wanted.empty()) << "a page that did not come is not announced";
        EXPECT_EQ(0xFFFFFFFFu, onFile);
        return;
    }
    ASSERT_EQ(1u, wanted.size());
    EXPECT_EQ(kMagazineId, wanted[0].w);
    EXPECT_EQ(uint32_t(kViewerIndex), wanted[0].l - 1) << "the viewer loads the note's page minus one";
    EXPECT_NE(0xFFFFFFFFu, onFile) << "the announced page is on the device where the wire numbered it";
}

INSTANTIATE_TEST_SUITE_P(ServedOrNot, WantedPageE2E, ::testing::Bool());

TEST_F(WorkerE2E, QueuedDownloadContinuesInTheBackgroundWhenIdle)
{
    workerbench::MagazineShape shape;
    ServeMagazine(shape);
    LogIn();
    FetchList();
    NoteRecorder::Get().Clear();
    Worker().AddToDownloadList(kMagazineId, 2);
    ASSERT_TRUE(WaitNote(notify::kBackgroundComplete));
    ASSERT_TRUE(WaitIdle());
    std::vector<Note> notes = NoteRecorder::Get().Notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ((Note{notify::kDownloadListResult, 0, 0}), notes.front());
    notes.erase(notes.begin());
    ExpectPageNotes(notes, {notify::kBackgroundStarted, kMagazineId, 12}, notify::kBackgroundPage,
                    {notify::kBackgroundComplete, kMagazineId, 0});
    LoadListRecord listed;
    ASSERT_TRUE(KVDownloadList::CopyRecord(kMagazineId, &listed));
    EXPECT_EQ(1, listed.complete);
    EXPECT_EQ(2, listed.viewMark);
    EXPECT_EQ(KVClientFiles::kScanComplete, Files().ScanMagFile(kMagazineId, 0));
}

TEST_F(WorkerE2E, UrgentRequestStopsTheBackgroundDownloadWhichThenGoesOn)
{
    workerbench::MagazineShape shape;
    ServeMagazine(shape);
    LogIn();
    FetchList();
    service.SetHook(0x8207, [this](const servicedouble::RequestRecord& r, ServiceModel& m) {
        if (r.fields.Numbers("pages") == std::vector<uint32_t>{4} && service.Log().WithCode(0x8121).empty())
            Worker().PostRequest(request::kAccountData, 0, 0, 1);
        return DefaultScript::Answer(r, m);
    });
    service.Log().Clear();
    Worker().AddToDownloadList(kMagazineId, 2);
    ASSERT_TRUE(WaitNote(notify::kBackgroundComplete));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Range(1, 12), PagesRequested());  // each page once
    std::vector<uint16_t> codes = CodesSent();
    codes.erase(std::remove_if(codes.begin(), codes.end(), [](uint16_t c) { return c != 0x8207 && c != 0x8121; }),
                codes.end());
    // The account request ran right after page 4, before the download went on.
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(0x8121, codes[4]);
    EXPECT_EQ(2u, NotesOf({notify::kBackgroundStarted}).size());
}

TEST_F(WorkerE2E, RefusedMagazineEndsTheReadingDownloadWith301FThen301D)
{
    workerbench::MagazineShape shape;
    ServeMagazine(shape);
    LogIn();
    FetchList();
    service.SetHook(0x8207, [](const servicedouble::RequestRecord& r, ServiceModel& m) {
        if (r.fields.Numbers("pages") == std::vector<uint32_t>{3})
            return Replies{{0x8208, {131, 0x05, 0x02, 0x00, 0x00}}};
        return DefaultScript::Answer(r, m);
    });
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    ASSERT_TRUE(WaitNote(notify::kReadingStopped));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<Note>{{notify::kMagazineRefused, 0x0205, kTitleId}, {notify::kReadingStopped, kMagazineId, kTitleId}}),
              NotesOf({notify::kMagazineRefused, notify::kReadingStopped}));
    // The close expects no reply, so the worker may be idle before the double has read it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (service.Log().WithCode(0x8213).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(1u, service.Log().WithCode(0x8213).size());  // closed on the server
}

// A login the worker runs for another request names that request as the one it ended, so
// that only the screen that asked for it takes the failure as its own.
TEST_F(WorkerE2E, FailedLoginNamesTheRequestItRanFor)
{
    Worker();
    service.Plan().ForNextRequests(Misbehaviour{Fault::Close}, 1, 0x8003);
    ASSERT_EQ(1, Worker().PostRequest(request::kAccountData, 0, 0, 2));
    ASSERT_TRUE(WaitNote(notify::kError));
    ASSERT_TRUE(WaitIdle());
    const auto errors = NotesOf({notify::kError});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].l, request::kLogin);
    EXPECT_EQ(notify::FailedRequest(errors[0].w, errors[0].l), request::kAccountData);
    EXPECT_EQ(notify::ErrorNumber(errors[0].w), GetLastErrorCode());
}

TEST_F(WorkerE2E, LoginRefusedAsBlockedTakesTheProgramOffline)
{
    Worker();
    service.SetHook(0x8003, [](const servicedouble::RequestRecord&, ServiceModel&) { return Replies{{0x8004, {5}}}; });
    KVCommProtocol::Instance().RequestLogin(1, SampleData::kUserId, SampleData::kPassword, nullptr);
    ASSERT_TRUE(WaitNote(notify::kError));
    ASSERT_TRUE(WaitIdle());
    // The failure names the login it ended beside the error number.
    EXPECT_EQ((std::vector<Note>{{notify::kError, notify::ErrorParam(5, request::kLogin), request::kLogin}}),
              NotesOf({notify::kError}));
    EXPECT_EQ(Settings::kOnlineOffline, GetSettings().onlineState);
    EXPECT_EQ(0, Worker().PostRequest(request::kLogin, 1, 0, 1));
    EXPECT_EQ(0, Worker().PostRequest(request::kAccountData, 0, 0, 2));
}

TEST_F(WorkerE2E, UpdatePackageArrivesInChunksAndIsRenamedWhenComplete)
{
    const std::vector<uint8_t> package = OfferUpdate(50000);
    LogIn();  // announces version 259; the idle steps fetch it chunk by chunk
    ASSERT_TRUE(WaitIdle());
    const auto chunks = service.Log().WithCode(0x8115);
    ASSERT_EQ(3u, chunks.size());
    EXPECT_EQ(0u, chunks[0].fields.Number("offset"));
    EXPECT_EQ(20480u, chunks[1].fields.Number("offset"));
    EXPECT_EQ(40960u, chunks[2].fields.Number("offset"));
    EXPECT_EQ(1, GetSettings().updateReady);
    EXPECT_EQ(259, GetSettings().newestVersion);
    EXPECT_FALSE(dir.Exists("install/_update.pkg"));
    EXPECT_EQ(std::vector<unsigned char>(package.begin(), package.end()), dir.Read("install/update.pkg"));
    // Nothing more is asked for once the package is ready.
    ASSERT_EQ(1, Worker().PostRequest(request::kWakeUp, 0, 0, 4));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(3u, service.Log().WithCode(0x8115).size());
}

TEST_F(WorkerE2E, MagazineOpenedOnlineFetchesTheCoverAndTheFlaggedPages)
{
    workerbench::MagazineShape shape;
    ServeMagazine(shape);
    LogIn();
    FetchList();
    ASSERT_EQ(1, Worker().PostRequest(request::kOpenOnline, kMagazineId, 0, 2));
    ASSERT_TRUE(WaitNote(notify::kOpenedOnline));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<Note>{{notify::kCoverReady, kMagazineId, 0}, {notify::kOpenedOnline, kMagazineId, 0}}),
              NotesOf({notify::kCoverReady, notify::kOpenedOnline, notify::kError}));
    EXPECT_EQ(1u, service.Log().WithCode(0x8217).size());
    EXPECT_EQ(Range(2, 4), PagesRequested());  // page base 1, three pages of flag 1
    EXPECT_EQ(KVClientFiles::kScanFlaggedPresent, Files().ScanMagFile(kMagazineId, 0));

    // Opened again: what the device holds is enough.
    service.Log().Clear();
    ASSERT_EQ(1, Worker().PostRequest(request::kOpenOnline, kMagazineId, 0, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(service.Log().WithCode(0x8207).empty());
    EXPECT_EQ(2u, NotesOf({notify::kOpenedOnline}).size());
}

TEST_F(WorkerE2E, PageReplyWithoutThePageLeavesTheMagazineIncomplete)
{
    workerbench::MagazineShape shape;
    ServeMagazine(shape);
    LogIn();
    FetchList();
    service.SetHook(0x8207, [](const servicedouble::RequestRecord& r, ServiceModel& m) {
        if (r.fields.Numbers("pages") == std::vector<uint32_t>{12})
            return Replies{{0x8208, {32}}};
        return DefaultScript::Answer(r, m);
    });
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(NotesOf({notify::kReadingComplete}).empty());
    LoadListRecord listed;
    ASSERT_TRUE(KVDownloadList::CopyRecord(kMagazineId, &listed));
    EXPECT_EQ(0, listed.complete);
    EXPECT_EQ(0xFFFFFFFFu, TableOffset(MagazineBytes(kMagazineId), 12));
}

// Background passes that bring no page: the service lacks the magazine's last pages, or has
// no file of it at all. Each is stalled with its reason and told once; the record counts the
// pages its file holds; the idle steps no longer ask for it.
TEST_F(WorkerE2E, BackgroundPassThatBringsNothingStallsTheMagazineWithItsReason)
{
    const struct {
        bool served;
        int reason;
        uint32_t error;
        uint16_t held;
    } cases[] = {
        {true, WorkerRequests::kStalledIncomplete, notify::kErrorServiceIncomplete, 10},
        {false, WorkerRequests::kStalledUndeliverable, notify::kErrorServiceUndeliverable, 0},
    };
    workerbench::MagazineShape shape;
    ServeMagazine(shape);
    LogIn();
    FetchList();
    // The service holds pages 11 and 12 back: the reply comes without them.
    service.SetHook(0x8207, [](const servicedouble::RequestRecord& r, ServiceModel& m) {
        const std::vector<uint32_t> pages = r.fields.Numbers("pages");
        if (!pages.empty() && pages.front() >= 11)
            return Replies{{0x8208, {32}}};
        return DefaultScript::Answer(r, m);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // From nothing on the device.
        Worker().DeleteMagazine(kMagazineId);
        if (!c.served)
            service.WithModel([](ServiceModel& m) { return int(m.magazines.erase(kMagazineId)); });
        NoteRecorder::Get().Clear();
        service.Log().Clear();
        // Downloads on, then queued again by the user: its turn comes anew. (Each of the two
        // starts it again: the other way round, a pass could stop it before the second.)
        Worker().SetAutoDownload(kMagazineId, 1);
        Worker().AddToDownloadList(kMagazineId, 2);
        ASSERT_TRUE(WaitNote(notify::kError));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(TransactionRequests{}.IsStalled(kMagazineId), c.reason);
        const std::vector<Note> told = NotesOf({notify::kError});
        const Note stalled{notify::kError, notify::ErrorParam(c.error, request::kBackgroundDownload),
                           request::kBackgroundDownload};
        EXPECT_EQ(std::count(told.begin(), told.end(), stalled), 1);
        LoadListRecord listed;
        ASSERT_TRUE(KVDownloadList::CopyRecord(kMagazineId, &listed));
        EXPECT_EQ(listed.complete, 0);
        EXPECT_EQ(listed.lastPage, c.held) << "the pages the file holds";
        // Nothing asks for it again by itself.
        const size_t asked = service.Log().Count();
        Worker().PostRequest(request::kWakeUp, 0, 0, 4);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(service.Log().Count(), asked);
    }
}

// The service answers every page with a failing status (1: an answer, and no page): the
// magazine stops with its reason, kept in its record and told once. Queued again from the
// online board, its mark goes at once and it is asked for again, and told again once.
TEST_F(WorkerE2E, MagazineStoppedByARefusalGoesOnWhenQueuedAgain)
{
    workerbench::MagazineShape shape;
    ServeMagazine(shape);
    LogIn();
    FetchList();
    service.SetHook(0x8207, [](const servicedouble::RequestRecord&, ServiceModel&) { return Replies{{0x8208, {1}}}; });
    Worker().SetAutoDownload(kMagazineId, 1);
    Worker().AddToDownloadList(kMagazineId, 2);
    ASSERT_TRUE(WaitNote(notify::kError));
    ASSERT_TRUE(WaitIdle());
    LoadListRecord listed;
    ASSERT_TRUE(KVDownloadList::CopyRecord(kMagazineId, &listed));
    EXPECT_NE(listed.stopReason, WorkerRequests::kNotStalled);
    EXPECT_EQ(TransactionRequests{}.IsStalled(kMagazineId), listed.stopReason);

    NoteRecorder::Get().Clear();
    const size_t asked = service.Log().Count();
    // Its mark goes at once (the worker may stop it again before a look could see that):
    // the stop is told only when the mark is new.
    Worker().AddToDownloadList(kMagazineId, 2);
    ASSERT_TRUE(WaitNote(notify::kError));
    ASSERT_TRUE(WaitIdle());
    EXPECT_GT(service.Log().Count(), asked) << "asked for again";
    const Note told{notify::kError,
                    notify::ErrorParam(listed.stopReason == WorkerRequests::kStalledUndeliverable
                                           ? notify::kErrorServiceUndeliverable
                                           : notify::kErrorServiceIncomplete,
                                       request::kBackgroundDownload),
                    request::kBackgroundDownload};
    const std::vector<Note> notes = NotesOf({notify::kError});
    EXPECT_EQ(std::count(notes.begin(), notes.end(), told), 1);
}
