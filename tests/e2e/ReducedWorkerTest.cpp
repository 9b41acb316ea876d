// The reduced reader's worker against the double: the magazine choice and its statuses, the
// list of kind 5 and its re-request after an accepted choice, the suggestions that become
// queued downloads once per login, the doubled list phases, the lean login and the missing
// recommendation.
#include "ReducedBuild.h"
#include "WorkerE2EFixture.h"

#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCMNETComm.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"

#include "servicedouble/ReplyBuilder.h"

#include <cstdlib>
#include <new>

using namespace servicedouble;

namespace {

constexpr uint32_t kChoiceRequest = 0x400C;
constexpr uint32_t kSuggestionMode = 3;

class ReducedWorker : public WorkerE2E {
protected:
    void SetUp() override
    {
        KVCMNETComm::InstallBuildTable(*kReducedBuild.comm);
        KVCommProtocol::InstallBuildTable(*kReducedBuild.protocol);
        KVCommTransaction::InstallBuildTable(*kReducedBuild.worker);
        WorkerE2E::SetUp();
        // Queued downloads stay queued: the test looks at the list, not at downloads.
        DataFolders::Instance().GetPrivateSettings()->autoDownload = 0;
    }
    void TearDown() override
    {
        WorkerE2E::TearDown();
        InstallReaderBuild(ReaderBuild{});
    }

    size_t Sent(uint16_t code) { return service.Log().WithCode(code).size(); }
    size_t SuggestionRequests()
    {
        size_t n = 0;
        for (const servicedouble::RequestRecord& r : service.Log().WithCode(0x8101))
            n += r.fields.Number("variant") == kSuggestionMode ? 1 : 0;
        return n;
    }
    // A download record as the list screens would have left it.
    void AddRecord(uint32_t magazineId, uint8_t state, uint8_t complete)
    {
        auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
        r->magazineId = magazineId;
        r->titleId = magazineId;
        r->downloadState = state;
        r->complete = complete;
        ClientLists::Downloads().Append(r);
        ASSERT_EQ(KVDownloadList::Save(), 1);
    }
    // (magazine id, download state) of every record of "LoadList.dat" on disk.
    std::vector<std::pair<uint32_t, uint8_t>> SavedRecords()
    {
        char16_t path[kMaxPath] = {};
        DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserSystem, u"LoadList.dat", path);
        KVFile file;
        std::vector<std::pair<uint32_t, uint8_t>> out;
        if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
            return out;
        std::vector<uint8_t> bytes(file.GetSize());
        file.Read(bytes.data(), uint32_t(bytes.size()));
        for (size_t at = 0; at + LoadListRecord::kSize <= bytes.size(); at += LoadListRecord::kSize) {
            LoadListRecord r;
            r.Read(bytes.data() + at);
            out.emplace_back(r.magazineId, r.downloadState);
        }
        return out;
    }
};

}  // namespace

TEST_F(ReducedWorker, ChoiceStatusesPostTheirOwnNotification)
{
    struct Case {
        uint8_t status;
        bool notified;
    };
    LogIn();
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, true}, Case{9, false}}) {
        SCOPED_TRACE(int(c.status));
        const uint32_t id = 900 + c.status;
        service.WithModel([&](ServiceModel& m) { return m.choiceStatus[id] = c.status; });
        NoteRecorder::Get().Clear();
        ASSERT_EQ(Worker().PostRequest(kChoiceRequest, id, 3, 2), 1);
        ASSERT_TRUE(WaitIdle());
        const std::vector<Note> notes = NotesOf({notify::kChoiceResult, notify::kError});
        if (c.notified)
            EXPECT_EQ(notes, (std::vector<Note>{{notify::kChoiceResult, c.status, 0}}));
        else
            EXPECT_TRUE(notes.empty());
    }
    const auto sent = service.Log().WithCode(0x810B);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].fields.Number("choiceGroup"), 0u);
    EXPECT_EQ(sent[0].fields.Number("choiceValue"), 3u);
}

TEST_F(ReducedWorker, FailedChoiceReportsItsOwnRequestCode)
{
    LogIn();
    service.Plan().ForNextRequests(Misbehaviour{Fault::Close}, 1, 0x810B);
    ASSERT_EQ(Worker().PostRequest(kChoiceRequest, 5, 1, 2), 1);
    ASSERT_TRUE(WaitNote(notify::kError));
    ASSERT_TRUE(WaitIdle());
    const auto errors = NotesOf({notify::kError});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].l, kChoiceRequest);
    EXPECT_TRUE(NotesOf({notify::kChoiceResult}).empty());
}

TEST_F(ReducedWorker, AcceptedChoiceSendsTheNextKindFiveListToTheServer)
{
    LogIn();
    ASSERT_EQ(Worker().PostRequest(request::kBookList, 1, 0, 2), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Sent(0x8117), 1u);
    EXPECT_EQ(NotesOf({notify::kListReady}), (std::vector<Note>{{notify::kListReady, 0, 5}}));
    // Cached now: the list is served from the device.
    EXPECT_EQ(Worker().PostRequest(request::kBookList, 1, 0, 2), 0);
    EXPECT_EQ(Worker().HasLocalData(notify::kListReady, 0, 5), 1);

    // A refused choice changes nothing; an accepted one makes the next check ask the server.
    service.WithModel([](ServiceModel& m) {
        m.choiceStatus[41] = 2;
        m.choiceStatus[42] = 1;
        return 0;
    });
    ASSERT_EQ(Worker().PostRequest(kChoiceRequest, 41, 1, 2), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Worker().HasLocalData(notify::kListReady, 0, 5), 1);
    ASSERT_EQ(Worker().PostRequest(kChoiceRequest, 42, 1, 2), 1);
    ASSERT_TRUE(WaitIdle());
    // The list screen's re-request rule: phase 5 is no longer on the device...
    EXPECT_EQ(Worker().HasLocalData(notify::kListReady, 0, 5), 0);
    // ... and only once: the check took the flag.
    EXPECT_EQ(Worker().HasLocalData(notify::kListReady, 0, 5), 1);
    ASSERT_EQ(Worker().PostRequest(kChoiceRequest, 42, 2, 2), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Worker().PostRequest(request::kBookList, 1, 0, 2), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Sent(0x8117), 2u);
}

TEST_F(ReducedWorker, FirstListAfterLoginQueuesTheSuggestions)
{
    service.WithModel([](ServiceModel& m) {
        // The third issue of the first entry is not looked at; id 0 is no magazine.
        m.suggestions = {SuggestedTitle(70, {701, 702, 703}, m.contentServerAddress),
                         SuggestedTitle(71, {0, 711}, m.contentServerAddress), SuggestedTitle(72, {721}, 0),
                         SuggestedTitle(73, {731}, 0), SuggestedTitle(74, {741}, 0)};
        return 0;
    });
    LogIn();
    AddRecord(721, 1, 0);  // stopped, not complete: queued again
    AddRecord(731, 1, 1);  // stopped but complete: stays
    AddRecord(741, 0, 0);  // neither stopped nor queued: stays
    FetchList();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(SuggestionRequests(), 1u);
    EXPECT_EQ(Worker().HaveSuggestions(), 1);
    const std::vector<std::pair<uint32_t, uint8_t>> expected{{721, 2}, {731, 1}, {741, 0},
                                                             {701, 2}, {702, 2}, {711, 2}};
    EXPECT_EQ(SavedRecords(), expected);
    LoadListRecord r;
    ASSERT_EQ(KVDownloadList::CopyRecord(701, &r), 1);
    EXPECT_EQ(r.titleId, 70u);
    EXPECT_EQ(r.issueValue, 120);
    EXPECT_EQ(r.serverWord, 9u);
    EXPECT_EQ(r.otherLayout, 0) << "screen class 5 as the device's";
    EXPECT_EQ(r.viewMark, 0);
    EXPECT_EQ(std::u16string(r.title), u"推荐");
    EXPECT_EQ(std::u16string(r.third), u"编辑部");

    // The list phases repeat instead of 17; no second suggestion fetch within the login.
    const std::vector<Note> phases = NotesOf({notify::kListReady});
    EXPECT_EQ(phases, (std::vector<Note>{{notify::kListReady, 1, 1}, {notify::kListReady, 1, 1}}));
    ASSERT_EQ(Worker().PostRequest(request::kMagList, 1, 2, 2), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(SuggestionRequests(), 1u);

    // A new login fetches them once more.
    Worker().PostRequest(request::kLogin, 1, 0, 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Worker().HaveSuggestions(), 0);
    ASSERT_EQ(Worker().PostRequest(request::kMagList, 2, 1, 2), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(SuggestionRequests(), 2u);
    EXPECT_EQ(SavedRecords(), expected) << "nothing twice";
}

TEST_F(ReducedWorker, LeanLoginNeverGoesOfflineAndKeepsNoPreference)
{
    GetSettings().connectionPreference = 0;
    service.SetHook(0x8003, [](const servicedouble::RequestRecord&, ServiceModel&) { return Replies{Reply{0x8004, ReplyBuilder::Status(4)}}; });
    Worker().PostRequest(request::kLogin, 1, 0, 1);
    ASSERT_TRUE(WaitNote(notify::kError));
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(GetSettings().onlineState, Settings::kOnlineOffline);
    service.ClearHooks();
    LogIn();
    EXPECT_EQ(GetSettings().connectionPreference, 0);
    EXPECT_EQ(GetSettings().connectionType, KVCommProtocol::kModeDirect);
}

TEST_F(ReducedWorker, RecommendationIsNotServed)
{
    LogIn();
    ASSERT_EQ(Worker().RequestRecommend(u"name", 1, "13800000000\0\0\0\0\0"), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Sent(0x8133), 0u);
    EXPECT_TRUE(NotesOf({notify::kRecommendSent, notify::kError}).empty());
}
