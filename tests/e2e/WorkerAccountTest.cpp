// The worker's own requests against the test double: the magazine flag by the server's
// state, the account update and what it keeps on the device, what a reading download does to
// the home screen's saved rows, and a package the updater could not unpack.
#include "WorkerE2EFixture.h"

#include "DataFolders.h"
#include "KVMain.h"
#include "LoginRecord.h"
#include "ViewState.h"

#include "servicedouble/ReplyBuilder.h"

#include <string>

using namespace servicedouble;
using RB = ReplyBuilder;

namespace {

constexpr uint32_t kFirstFlagged = 8200;

std::u16string Wide(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"<none>");
}

}  // namespace

// Status bytes 130, 0, 129 and 128 set server states 0 to 3. States 1 and 2 put the magazine
// on the flagged list, state 1 also forgets the magazine open on the content server (the
// next download opens it again); each answers 0x301B with the state and the magazine.
TEST_F(WorkerE2E, MagazineFlagFollowsTheServerState)
{
    struct Case {
        uint8_t status;
        uint32_t state;
        bool listed;
        bool openedAgain;
    };
    const Case cases[] = {{130, 0, false, false}, {0, 1, true, true}, {129, 2, true, false}, {128, 3, false, false}};
    service.WithModel([](ServiceModel& m) {
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t id = kFirstFlagged + i;
            m.listsByKind[1].push_back(workerbench::MakeTitle(id / 10 + i, id, u"Flag", u"No. 1", m.contentServerAddress));
            workerbench::MagazineShape shape;
            shape.pageCount = 30;
            m.magazines[id] = workerbench::MakeMagazine(shape);
        }
        return 0;
    });
    LogIn();
    FetchList();
    for (uint32_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const uint32_t id = kFirstFlagged + i;
        SCOPED_TRACE(c.state);
        service.WithModel([&](ServiceModel& m) {
            m.flagStatus[id] = c.status;
            return 0;
        });
        // Opened online first: the content server holds it open.
        ASSERT_EQ(1, Worker().PostRequest(request::kOpenOnline, id, 0, 2));
        ASSERT_TRUE(WaitIdle());
        NoteRecorder::Get().Clear();
        ASSERT_EQ(1, Worker().PostRequest(request::kMagazineFlag, id, 0, 2));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ((std::vector<Note>{{notify::kFlagResult, c.state, id}}),
                  NotesOf({notify::kFlagResult, notify::kError}));
        EXPECT_EQ(c.listed, KVCommProtocol::Instance().HasListedId(id) == 1);

        service.Log().Clear();
        // Taken (with the pages already on the device).
        ASSERT_EQ(2, Worker().PostRequest(request::kReadingDownload, id, id / 10 + i, 2));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(c.openedAgain, !service.Log().WithCode(0x8211).empty());
        EXPECT_FALSE(service.Log().WithCode(0x8207).empty()) << "the rest of the magazine is fetched";
    }
}

// The three fields go to the service; once it agrees, the first is kept in the private
// settings and the other two in the login record, on the device. A refused update keeps
// what the device had.
TEST_F(WorkerE2E, AccountUpdateKeepsItsFieldsOnTheDeviceOnlyWhenAccepted)
{
    LogIn();
    DataFolders& folders = DataFolders::Instance();
    const std::string passwordBefore = folders.GetPassword();
    const std::u16string nameBefore = Wide(folders.GetUserName());

    constexpr uint8_t kRefused = 5;
    service.SetHook(0x8131, [](const servicedouble::RequestRecord&, ServiceModel&) {
        return Replies{Reply{0x8132, RB::Status(kRefused)}};
    });
    ASSERT_EQ(1, Worker().RequestAccountUpdate("refused", "nopass", u"Nobody"));
    ASSERT_TRUE(WaitIdle());
    const std::vector<Note> refused = NotesOf({notify::kAccountUpdated, notify::kError});
    ASSERT_EQ(1u, refused.size());
    EXPECT_EQ(notify::kError, refused[0].code);
    EXPECT_EQ(request::kAccountUpdate, refused[0].l);
    EXPECT_EQ(passwordBefore, folders.GetPassword());
    EXPECT_EQ(nameBefore, Wide(folders.GetUserName()));
    service.ClearHooks();

    NoteRecorder::Get().Clear();
    ASSERT_EQ(1, Worker().RequestAccountUpdate("13800000000", "fresh-secret", u"New Reader"));
    ASSERT_TRUE(WaitNote(notify::kAccountUpdated));
    ASSERT_TRUE(WaitIdle());
    const auto sent = service.Log().WithCode(0x8131);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ("13800000000", sent.back().fields.Text("field1"));
    EXPECT_EQ("fresh-secret", sent.back().fields.Text("field2"));
    EXPECT_EQ(u"New Reader", sent.back().fields.WideText("field3"));

    // What a fresh start reads back from the files.
    DataFolders::ResetForTests();
    DataFolders& again = DataFolders::Instance();
    LoginRecord login;
    ASSERT_EQ(1, again.LoadLogin(&login));
    EXPECT_EQ(SampleData::kUserId, login.userId);
    EXPECT_EQ(u"New Reader", Wide(login.userName));
    EXPECT_EQ(std::string("fresh-secret"), again.GetPassword());
    const PrivateSettings* priv = again.GetPrivateSettings();
    EXPECT_EQ(std::string("13800000000"), std::string(priv->accountText, 11));
    EXPECT_EQ(0, priv->accountText[11]);
}

// A reading download starts the home screen's saved tab and rows over, on the window's
// thread: the worker leaves them alone and posts the notice that the window's thread acts
// on. A background download, which runs under a live home screen, posts none.
TEST_F(WorkerE2E, ReadingDownloadHasTheWindowsThreadClearTheSavedRowsTheBackgroundOneKeepsThem)
{
    // A second magazine, for reading.
    workerbench::MagazineShape other;
    other.pageCount = 5;
    service.WithModel([&](ServiceModel& m) {
        m.listsByKind[1].push_back(workerbench::MakeTitle(kTitleId + 1, kMagazineId + 1, u"Other", u"No. 2",
                                                          m.contentServerAddress));
        m.magazines[kMagazineId + 1] = workerbench::MakeMagazine(other);
        return 0;
    });
    workerbench::MagazineShape shape;
    ServeAndList(shape);
    ViewState& view = AppController::Instance().GetViewState();
    const int8_t rows[3] = {2, 1, 4};
    const auto arrange = [&] {
        view.SetAppMode(2);
        view.SetSelection(2, rows, 3);
    };

    const auto expectSaved = [&](int8_t mode, int8_t categoryRow, uint32_t value) {
        ViewSelection saved;
        view.GetSelection(2, &saved);
        EXPECT_EQ(mode, view.GetAppMode());
        EXPECT_EQ(categoryRow, saved.rows[0]);
        EXPECT_EQ(value, saved.value);
    };

    arrange();
    Worker().AddToDownloadList(kMagazineId, 2);
    ASSERT_TRUE(WaitNote(notify::kBackgroundComplete));
    ASSERT_TRUE(WaitIdle());
    expectSaved(2, 2, 3);
    EXPECT_TRUE(NotesOf({notify::kReadingBegun}).empty());

    NoteRecorder::Get().Clear();
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, kMagazineId + 1, kTitleId + 1, 2));
    ASSERT_TRUE(WaitNote(notify::kReadingComplete));
    ASSERT_TRUE(WaitIdle());
    expectSaved(2, 2, 3);
    // The notice comes first, before the download's own.
    const std::vector<Note> notes = NotesOf({notify::kReadingBegun, notify::kReadingStarted});
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ((Note{notify::kReadingBegun, kMagazineId + 1, 0}), notes.front());
    EXPECT_EQ(1u, NotesOf({notify::kReadingBegun}).size());
    // What the window's thread does with it, no main screens being up.
    KVMain::StartOverForReading();
    expectSaved(0, 0, 0);
}

// The updater sets aside a package it cannot unpack. The next start of the worker finds no
// package but the set-aside one: the ready mark goes, the package is fetched whole from
// its first byte, and the set-aside copy is gone.
TEST_F(WorkerE2E, PackageSetAsideByTheUpdaterIsFetchedWholeAgain)
{
    const std::vector<uint8_t> package = OfferUpdate(30000);
    dir.Write("install/update.pkg.bad", std::vector<unsigned char>(40, 0x5A));
    GetSettings().updateReady = 1;
    GetSettings().newestVersion = 259;
    LogIn();
    ASSERT_TRUE(WaitIdle());
    const auto chunks = service.Log().WithCode(0x8115);
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(0u, chunks[0].fields.Number("offset")) << "from the first byte";
    EXPECT_EQ(1, GetSettings().updateReady);
    EXPECT_EQ(std::vector<unsigned char>(package.begin(), package.end()), dir.Read("install/update.pkg"));
    EXPECT_FALSE(dir.Exists("install/update.pkg.bad"));
}
