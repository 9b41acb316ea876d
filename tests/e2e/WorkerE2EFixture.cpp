/*
 * Sets up and tears down the worker's end-to-end fixture and supplies the helpers its tests call.
 * SetUp points the program folder at the temporary directory and starts a virtual clock. It clears
 * the singletons listed in ResetAll, routes UI notes into NoteRecorder and starts the service
 * double on loopback with the device settings filled in. TearDown waits for the worker and then
 * undoes those steps. ServeAndList runs ServeMagazine, LogIn and FetchList in that order. The
 * query helpers read the double's request log and the recorded notes after the fact.
 */
#include "WorkerE2EFixture.h"

#include "ClientLists.h"
#include "DataFolders.h"
#include "KVDownloadList.h"
#include "KVMagFiles.h"
#include "KVReplyFiles.h"
#include "KVFile.h"
#include "KVPath.h"
#include "LastError.h"
#include "ServiceHooks.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformSocket.h"
#include "platform/PlatformText.h"

#include "servicedouble/DefaultScript.h"

#include <algorithm>
#include <cstring>
#include <ctime>

using namespace servicedouble;

namespace {

// Both SetUp and TearDown call this, so each test starts from fresh worker, protocol, list, folder
// and controller state and leaves none behind.
void ResetAll()
{
    KVCommTransaction::ResetForTests();
    KVCommProtocol::ResetForTests();
    KVReplyFiles::ResetForTests();
    KVDownloadList::ResetForTests();
    ClientLists::ResetForTests();
    AppController::ResetForTests();
    DataFolders::ResetForTests();
    KVPath::ResetCardTest();
}

}  // namespace

void WorkerE2E::SetUp()
{
    plat::SetProgramFolder(dir.Str());
    plat::SetCardFolder("");
    // The clock starts at the host's present time because file times come from the host;
    // AdvanceMinutes moves it forward.
    plat::Clock::UseVirtual(1000, plat::LocalTimeFromHost(int64_t(std::time(nullptr)), 0));
    ResetAll();
    NoteRecorder::Get().Clear();
    // Every note the worker posts to the UI lands in NoteRecorder, which WaitNote and NotesOf
    // read.
    KVCommTransaction::SetUiPoster(&NoteRecorder::Post);
    plat::Endpoints::Clear();
    plat::Endpoints::RestrictToLoopback(true);
    plat::Socket::SetWaitScale(1, 100);
    ASSERT_TRUE(service.Start());
    EndpointNames names;
    names.loginHostName = KVCommProtocol::kConnectionHost;
    // The login host name is mapped onto the double's endpoints, so every connection the worker
    // opens reaches the double.
    ASSERT_TRUE(plat::Endpoints::Parse(service.EndpointsValue(names)));
    contentServer = service.WithModel([](ServiceModel& m) { return m.contentServerAddress; });

    Settings& s = GetSettings();
    s.connectionType = Settings::kConnectionInternet;
    s.connectionPreference = KVCommProtocol::kModeDirect;
    s.clientWord = 1;
    s.installedVersion = 258;
    s.newestVersion = 258;
    s.screenClass = 5;
    s.storageChoice = Settings::kStorageProgram;
    std::strcpy(s.deviceId, "356938035643809");
    // Clears the last error so that a test comparing GetLastErrorCode sees only errors from its
    // own requests.
    SetLastErrorCode(0);
}

void WorkerE2E::ReadFortyPagesTurningAtPageFive(std::function<void()> turn, std::vector<uint32_t> withheld)
{
    workerbench::MagazineShape shape;
    shape.pageCount = 40;
    shape.pageSize = 600;
    ServeMagazine(shape);
    service.WithModel([&](ServiceModel& m) {
        for (uint32_t page : withheld)
            m.magazines[kMagazineId].pages.at(page - 1).clear();
        return 0;
    });
    LogIn();
    FetchList();
    service.SetHook(0x8207, [turn](const servicedouble::RequestRecord& r, ServiceModel& m) {
        // Only a request for page 5 alone calls turn: a request for {5} does, but {5, 6} does not;
        // every request still gets the default answer.
        if (r.fields.Numbers("pages") == std::vector<uint32_t>{5})
            turn();
        return DefaultScript::Answer(r, m);
    });
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    ASSERT_TRUE(WaitIdle());
}

void WorkerE2E::TearDown()
{
    // The wait comes first so the worker is not mid-request when the hooks go and the double
    // stops.
    WaitIdle();
    service.ClearHooks();
    ResetAll();
    KVCommTransaction::SetUiPoster(nullptr);
    ServiceHooks::SetWorkerRequests(nullptr);
    service.Stop();
    plat::Endpoints::Clear();
    plat::Socket::SetWaitScale(1, 1);
    plat::Clock::UseReal();
    plat::SetProgramFolder("");
    plat::ResetCardFolder();
}

void WorkerE2E::ServeMagazine(const workerbench::MagazineShape& shape)
{
    service.WithModel([&](ServiceModel& m) {
        m.listsByKind[1].push_back(workerbench::MakeTitle(kTitleId, kMagazineId, shape.title, u"No. 1", m.contentServerAddress));
        m.magazines[kMagazineId] = workerbench::MakeMagazine(shape);
        return 0;
    });
}

void WorkerE2E::LogIn()
{
    // Worker() is called before RequestLogin so that the worker instance is already there when the
    // login is posted.
    Worker();
    KVCommProtocol::Instance().RequestLogin(1, SampleData::kUserId, SampleData::kPassword, nullptr);
    ASSERT_TRUE(WaitNote(notify::kLoggedIn));
    ASSERT_TRUE(WaitIdle());
}

void WorkerE2E::FetchList()
{
    ASSERT_EQ(1, Worker().PostRequest(request::kMagList, 1, 1, 2));
    ASSERT_TRUE(WaitIdle());
    // Asserts that the list just fetched is cached as fresh, as the list screen would find it.
    ASSERT_EQ(KVClientFiles::kCacheFresh, Files().LoadCachedList(1, 1));
}

void WorkerE2E::AdvanceMinutes(uint32_t minutes)
{
    // Converts minutes to milliseconds, so 3 minutes advances the clock by 180000.
    plat::Clock::Advance(minutes * 60000u);
}

std::vector<uint8_t> WorkerE2E::OfferUpdate(size_t size)
{
    std::vector<uint8_t> package(size);
    // Each byte is i*13+7 truncated to 8 bits: i=19 gives 254, and i=20 gives 267, which wraps to
    // 11.
    for (size_t i = 0; i < package.size(); ++i)
        package[i] = uint8_t(i * 13 + 7);
    service.WithModel([&](ServiceModel& m) {
        m.update.newestVersion = 259;
        m.update.bytes = package;
        return 0;
    });
    return package;
}

void WorkerE2E::ServeAndList(const workerbench::MagazineShape& shape)
{
    ServeMagazine(shape);
    LogIn();
    FetchList();
}

void WorkerE2E::ReadToTheEnd(int answer)
{
    ASSERT_EQ(answer, Worker().PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2));
    ASSERT_TRUE(WaitNote(notify::kReadingComplete));
    ASSERT_TRUE(WaitIdle());
}

std::vector<unsigned char> WorkerE2E::MagazineBytes(uint32_t id)
{
    char16_t name[kMaxPath];
    char16_t path[kMaxPath];
    KVMagFiles::Name(id, name);
    // An empty result covers both a path that cannot be built and a file that cannot be opened.
    if (!DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindMag, name, path))
        return {};
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return {};
    std::vector<unsigned char> bytes(file.GetSize());
    file.Read(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

std::vector<uint32_t> WorkerE2E::PagesRequested()
{
    std::vector<uint32_t> pages;
    // Flattens every page-request record in log order: requests for {1} and then {2, 3} give {1,
    // 2, 3}.
    for (const servicedouble::RequestRecord& r : service.Log().WithCode(0x8207))
        for (uint32_t p : r.fields.Numbers("pages"))
            pages.push_back(p);
    return pages;
}

std::vector<uint16_t> WorkerE2E::CodesSent()
{
    std::vector<uint16_t> codes;
    for (const servicedouble::RequestRecord& r : service.Log().Snapshot())
        codes.push_back(r.Code());
    return codes;
}

std::vector<Note> WorkerE2E::NotesOf(std::initializer_list<uint32_t> codes)
{
    std::vector<Note> out;
    // Keeps the recorded order and drops any note whose code is not in codes.
    for (const Note& n : NoteRecorder::Get().Notes())
        if (std::find(codes.begin(), codes.end(), n.code) != codes.end())
            out.push_back(n);
    return out;
}
