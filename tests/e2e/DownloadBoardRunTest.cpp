// The download board of the built Pocket PC reader (tab 0 of the home screen) against the
// service double program: magazines queued, fetched in the background, paused, resumed,
// reordered, opened, reopened and deleted, the account page, and a download cut by the
// double half way. The device's download list is written beforehand by the reader's own
// list code, from catalog titles as the double lists them.
#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "HomeRunFixture.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"
#include "WorkerRequests.h"
#include "platform/PlatformPaths.h"
#include "servicedouble/ServiceModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <regex>

namespace {

using namespace e2e;

constexpr uint32_t kUserId = 10001;
constexpr uint32_t kSpring = 5001;  // spring.hmag, three pages
constexpr uint32_t kSample = 9001;  // the double's own sample magazine, three pages

// A magazine as the home tabs' catalog lists it.
struct Title {
    uint32_t magazineId;
    uint32_t titleId;
    const char16_t* title;
    uint16_t sizeKb;
};
const Title kSpringTitle{kSpring, kSpring, u"春季特刊", 1536};
const Title kSampleTitle{kSample, 501, u"样例杂志", 300};
constexpr uint32_t kPartial = 5002;  // partial.hmag: the double lacks two of its five pages
const Title kPartialTitle{kPartial, kPartial, u"未完", 1536};

// The device state a test starts from: what the private settings say and which magazines
// the list holds, queued for download.
struct Device {
    std::vector<Title> queued;
    uint8_t autoDownload = 1;
};

class DownloadBoardRunTest : public HomeRunFixture {
protected:
    void Prepare(const Device& device)
    {
        plat::SetProgramFolder(m_prog.string());
        DataFolders& folders = DataFolders::Instance();
        folders.SetUserId(kUserId);
        PrivateSettings* settings = folders.GetPrivateSettings();
        settings->autoDownload = device.autoDownload;
        settings->autoLogin = 1;
        ASSERT_TRUE(folders.SavePrivateSettings());
        // The reader's screen class, so that no record gets the other-layout mark.
        AppController::Instance().GetSettings().screenClass = 5;
        const uint32_t content = servicedouble::ServiceModel().contentServerAddress;
        LockedPtrList& catalog = ClientLists::Catalog();
        for (const Title& t : device.queued) {
            auto* record = new (std::malloc(sizeof(CatalogRecord))) CatalogRecord();
            record->titleId = t.titleId;
            std::char_traits<char16_t>::copy(record->title, t.title, std::char_traits<char16_t>::length(t.title));
            const std::u16string issue = u"2026.05. 第12期";
            std::copy(issue.begin(), issue.end(), record->second);
            record->issueCount = 1;
            record->issues[0].screenClass = 5;
            record->issues[0].magazineId = t.magazineId;
            record->issues[0].value = t.sizeKb;
            record->issues[0].serverCount = 1;
            record->issues[0].servers[0].address = content;
            catalog.Append(record);
        }
        // As the online board queues a chosen magazine.
        for (const Title& t : device.queued)
            ASSERT_EQ(KVDownloadList::AddToDownloadList(t.magazineId, 2), 1);
        for (LockedPtrList* list : {&catalog, &ClientLists::Downloads()})
            while (list->GetCount())
                std::free(list->Detach(0));
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::SetProgramFolder("");
    }

    // The download list as the reader left it.
    std::vector<LoadListRecord> SavedList()
    {
        plat::SetProgramFolder(m_prog.string());
        DataFolders::Instance().SetUserId(kUserId);
        KVDownloadList::Load();
        std::vector<LoadListRecord> out;
        LockedPtrList& list = ClientLists::Downloads();
        for (uint16_t i = 0; i < list.GetCount(); ++i)
            out.push_back(*static_cast<const LoadListRecord*>(list.GetAt(i)));
        while (list.GetCount())
            std::free(list.Detach(0));
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::SetProgramFolder("");
        return out;
    }

    // Files under the program folder whose name matches.
    std::vector<fs::path> FilesLike(const std::string& pattern) const
    {
        std::vector<fs::path> out;
        const std::regex re(pattern);
        for (const auto& e : fs::recursive_directory_iterator(m_prog))
            if (e.is_regular_file() && std::regex_match(e.path().filename().string(), re))
                out.push_back(e.path());
        return out;
    }

    std::string Run(const std::string& script, ReaderRun* out, int seconds = 15)
    {
        *out = RunReader(script, seconds);
        std::string all;
        for (const auto& [label, line] : out->states)
            all += label + ": " + line + "\n";
        return all + out->errors;
    }

    // "pages fetched / page count" of the status line's progress ("-1" when it shows none).
    static int Fetched(const std::string& state)
    {
        std::smatch m;
        const std::string progress = Field(state, "progress");
        return std::regex_search(progress, m, std::regex("(\\d+)/(\\d+)")) ? std::stoi(m[1]) : -1;
    }

    // The magazine id of a row ("" for none) in a state line of the queue page.
    static std::string RowId(const std::string& state, const std::string& row)
    {
        std::istringstream ids(Field(state, "ids"));
        int index = 0;
        for (std::string id; std::getline(ids, id, ',');)
            if (std::to_string(index++) == row)
                return id;
        return "";
    }

    // The page requests of the double's log, as the magazine ids they asked for.
    static std::vector<uint32_t> PageRequests(const std::string& log)
    {
        std::vector<uint32_t> ids;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("0x8207 pages magazine=");
            if (at != std::string::npos)
                ids.push_back(uint32_t(std::stoul(line.substr(at + 22))));
        }
        return ids;
    }
};

const plat::Color kWhite{255, 255, 255};

// A pen tap at a screen point.
std::string Tap(int x, int y)
{
    return "pen down " + std::to_string(x) + " " + std::to_string(y) + ";pen up " + std::to_string(x) + " " +
           std::to_string(y) + ";wait 10";
}

// The menu rows of the board, 24 pixels apart: messages, current download, opened for
// reading, fetched in the background, queue, account.
std::string MenuRow(int row)
{
    return Tap(30, 61 + 24 * row);
}

// The buttons of the detail board: the first (start or pause, or read) and the next ones.
const std::string kFirstButton = Tap(102, 275);
const std::string kUpButton = Tap(135, 275);
const std::string kDownButton = Tap(169, 275);
const std::string kQueueDelete = Tap(205, 275);
const std::string kThumbDelete = Tap(137, 275);

// Rows of the queue list.
std::string QueueRow(int row)
{
    return Tap(140, 59 + 22 * row);
}

const std::string kLoggedIn = "waitmsg 0x3003 30000;";

TEST_F(DownloadBoardRunTest, QueuedMagazineDownloadsPausesResumesAndMovesToFetched)
{
    Prepare(Device{{kSpringTitle}, 1});
    // Each page takes a while, so that the download can be watched and paused half way.
    StartDouble({"--page-delay", "500"});
    ReaderRun run;
    const std::string all =
        Run(kLoggedIn + MenuRow(4) + ";waitmsg 0x3009 30000;state first;frame queue-running;" + kFirstButton +
                ";state paused;waitmsg 0x300B 1500;state held;frame queue-paused;" + kFirstButton +
                ";state resumed;waitmsg 0x300B 30000;wait 10;state done;" + MenuRow(3) +
                ";state fetched;frame fetched;quit",
            &run);
    ASSERT_EQ(run.status, 0) << all;
    const std::string first = run.states.at("first");
    EXPECT_EQ(Field(first, "ids"), "5001") << all;
    EXPECT_EQ(Field(first, "focus"), "7000/7013") << "the tapped menu keeps the focus";
    EXPECT_EQ(Field(first, "rows"), "春季特刊");
    EXPECT_EQ(Field(first, "running"), "0");
    EXPECT_EQ(Field(first, "buttons"), "7010,7011,7012,7009") << "pause while it runs";
    EXPECT_GE(Fetched(first), 1) << all;
    EXPECT_LT(Fetched(first), 5) << all;

    const std::string paused = run.states.at("paused");
    ExpectFields(paused, {{"downloading", "1"}, {"buttons", "7007,7011,7012,7009"}, {"running", "-1"}});
    // Paused: at most the page under way arrives, and nothing completes.
    const std::string held = run.states.at("held");
    EXPECT_EQ(Field(held, "ids"), "5001") << all;
    EXPECT_LT(Fetched(held), 5) << all;
    EXPECT_LE(Fetched(held), Fetched(paused) + 1) << all;

    EXPECT_EQ(Field(run.states.at("resumed"), "downloading"), "2");
    EXPECT_EQ(Field(run.states.at("resumed"), "buttons"), "7010,7011,7012,7009");
    EXPECT_EQ(Field(run.states.at("done"), "ids"), "-") << "a complete magazine leaves the queue\n" << all;
    const std::string fetched = run.states.at("fetched");
    EXPECT_EQ(Field(fetched, "page"), "3");
    EXPECT_EQ(Field(fetched, "ids"), "5001") << all;
    EXPECT_EQ(Fetched(fetched), 5) << all;

    // Every page was asked for once: the resume went on from where the pause left it.
    const std::string log = RequestLog();
    std::vector<std::string> pages;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("0x8207") != std::string::npos)
            pages.push_back(line.substr(line.find("pages=")));
    EXPECT_EQ(pages, (std::vector<std::string>{"pages=1", "pages=2", "pages=3", "pages=4", "pages=5"})) << log;
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].complete, 1);
    EXPECT_EQ(saved[0].viewMark, 2);
}

TEST_F(DownloadBoardRunTest, ReorderedQueueIsFetchedInTheNewOrder)
{
    Prepare(Device{{kSpringTitle, kSampleTitle}, 0});
    StartDouble();
    ReaderRun run;
    const std::string all = Run(kLoggedIn + MenuRow(4) + ";state queued;" + QueueRow(1) + ";" + kUpButton +
                                    ";state moved;frame queue-moved;" + kFirstButton +
                                    ";waitmsg 0x300B 30000;waitmsg 0x300B 30000;wait 10;state done;quit",
                                &run);
    ASSERT_EQ(run.status, 0) << all;
    EXPECT_EQ(Field(run.states.at("queued"), "ids"), "5001,9001") << all;
    EXPECT_EQ(Field(run.states.at("queued"), "buttons"), "7007,7011,7012,7009") << "downloads are off";
    const std::string moved = run.states.at("moved");
    EXPECT_EQ(Field(moved, "ids"), "9001,5001") << all;
    EXPECT_EQ(Field(moved, "rows"), "样例杂志|春季特刊");
    EXPECT_EQ(Field(moved, "selected"), "0");
    EXPECT_EQ(Field(run.states.at("done"), "ids"), "-") << all;

    const std::vector<uint32_t> pages = PageRequests(RequestLog());
    ASSERT_FALSE(pages.empty());
    const auto firstSpring = std::find(pages.begin(), pages.end(), kSpring);
    ASSERT_NE(firstSpring, pages.end());
    EXPECT_EQ(pages.front(), kSample);
    EXPECT_EQ(std::find(firstSpring, pages.end(), kSample), pages.end()) << "the sample first, then spring";
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].complete + saved[1].complete, 2);
}

// Up and down on the queue as a person taps them, downloads off: the chosen row and the
// one it passes swap, the selection goes with the moved magazine, the worker's list takes
// the same order and the next start shows it.
TEST_F(DownloadBoardRunTest, QueueUpAndDownSwapRowsMoveTheSelectionAndReorderTheSavedList)
{
    Prepare(Device{{kSpringTitle, kSampleTitle, kPartialTitle}, 0});
    StartDouble();
    ReaderRun run;
    std::string all = Run(kLoggedIn + MenuRow(4) + ";state queued;" + QueueRow(2) + ";" + kUpButton +
                              ";state up;" + kUpButton + ";state top;" + kUpButton + ";state stays;" + kDownButton +
                              ";state down;quit",
                          &run);
    ASSERT_EQ(run.status, 0) << all;
    struct Step {
        const char* label;
        const char* ids;
        const char* listed;
        const char* selected;
    };
    const Step steps[] = {
        {"queued", "5001,9001,5002", "春季特刊|样例杂志|未完", "0"},
        {"up", "5001,5002,9001", "春季特刊|未完|样例杂志", "1"},
        {"top", "5002,5001,9001", "未完|春季特刊|样例杂志", "0"},
        {"stays", "5002,5001,9001", "未完|春季特刊|样例杂志", "0"},
        {"down", "5001,5002,9001", "春季特刊|未完|样例杂志", "1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        ExpectFields(run.states.at(step.label), {{"ids", step.ids}, {"listed", step.listed}, {"selected", step.selected}});
    }
    // The row's own name follows it into the status line.
    EXPECT_EQ(Field(run.states.at("up"), "name"), Field(run.states.at("down"), "name"));
    EXPECT_EQ(Field(run.states.at("up"), "lit"), "7011") << "the up button keeps the focus";
    EXPECT_EQ(Field(run.states.at("down"), "lit"), "7012");

    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].magazineId, kSpring);
    EXPECT_EQ(saved[1].magazineId, kPartial);
    EXPECT_EQ(saved[2].magazineId, kSample);

    all = Run(kLoggedIn + MenuRow(4) + ";state again;quit", &run);
    ASSERT_EQ(run.status, 0) << all;
    EXPECT_EQ(Field(run.states.at("again"), "ids"), "5001,5002,9001") << all;
}

TEST_F(DownloadBoardRunTest, OpenedMagazineShowsCoverAndProgressReopensAtItsPageAndDeletesEveryFile)
{
    Prepare(Device{{kSpringTitle}, 1});
    StartDouble();
    // Fetched in the background, then read: the read button opens it, two pages on the right
    // soft key closes the viewer where it stands.
    ReaderRun run;
    const std::string all =
        Run(kLoggedIn + "waitmsg 0x300B 30000;" + MenuRow(3) + ";state fetched;" + kFirstButton +
                ";wait 300;state viewer;key press Right;wait 300;key press Right;wait 300;state page2;"
                "key press F2;wait 300;state back;" +
                MenuRow(2) + ";state opened;frame opened;" + MenuRow(1) + ";state current;frame current;" +
                Tap(140, 130) + ";wait 300;state reopened;frame reopened;key press F2;wait 300;state back2;" +
                MenuRow(2) + ";" +
                kThumbDelete + ";state deleted;frame deleted;quit",
            &run);
    ASSERT_EQ(run.status, 0) << all;
    EXPECT_EQ(Field(run.states.at("fetched"), "ids"), "5001") << all;
    EXPECT_EQ(Field(run.states.at("viewer"), "screen"), "viewer") << all;
    EXPECT_EQ(Field(run.states.at("viewer"), "page"), "0");
    const std::string page = Field(run.states.at("page2"), "page");
    EXPECT_EQ(page, "2") << all;
    // Closing the magazine comes back to the page it was opened from, its menu row focused.
    ExpectFields(run.states.at("back"), {{"screen", "main"}, {"page", "3"}, {"menurow", "3"}, {"focus", "7000/7013"}});
    ExpectFields(run.states.at("back2"), {{"screen", "main"}, {"page", "5"}, {"menurow", "1"}, {"focus", "7000/7013"}});

    const std::string opened = run.states.at("opened");
    EXPECT_EQ(Field(opened, "page"), "2");
    EXPECT_EQ(Field(opened, "ids"), "5001") << all;
    EXPECT_EQ(Field(opened, "rows"), "春季特刊");
    EXPECT_EQ(Fetched(opened), 5) << all;
    const std::string current = run.states.at("current");
    EXPECT_EQ(Field(current, "page"), "5");
    EXPECT_EQ(Field(current, "cover"), "5001") << all;
    EXPECT_EQ(Fetched(current), 5) << all;
    const std::string reopened = run.states.at("reopened");
    EXPECT_EQ(Field(reopened, "screen"), "viewer") << all;
    EXPECT_EQ(Field(reopened, "magazine"), "5001");
    EXPECT_EQ(Field(reopened, "page"), page) << "reopened where reading stopped";

    // The cover picture fills the thumbnail and the current download's cover area.
    EXPECT_GT(CountColour(Frame("opened"), 125, 52, 50, 70, kWhite, true), 50 * 70 * 9 / 10);
    EXPECT_GT(CountColour(Frame("current"), 90, 60, 110, 140, kWhite, true), 110 * 140 * 9 / 10);
    EXPECT_EQ(Field(run.states.at("deleted"), "ids"), "-") << all;
    // An empty page says so in dark ink where the cover was.
    EXPECT_GT(CountColour(Frame("deleted"), 105, 100, 70, 20, plat::Color{17, 17, 17}), 20);
    EXPECT_EQ(CountColour(Frame("deleted"), 125, 52, 50, 40, kWhite, true), 0);
    EXPECT_TRUE(SavedList().empty());
    EXPECT_EQ(FilesLike(".*\\.hmag"), std::vector<fs::path>{});
    EXPECT_EQ(FilesLike("5001\\..*"), std::vector<fs::path>{});
}

// The window's close box while a magazine is read (the script's "quit" is the close the
// window system sends): the reader ends as its quit does, keeping the page, so the next
// start opens the current download where reading stopped.
TEST_F(DownloadBoardRunTest, WindowClosedWhileReadingKeepsThePageForTheNextStart)
{
    Prepare(Device{{kSpringTitle}, 1});
    StartDouble();
    ReaderRun run;
    std::string all = Run(kLoggedIn + "waitmsg 0x300B 30000;" + MenuRow(3) + ";" + kFirstButton +
                              ";wait 300;key press Right;wait 300;key press Right;wait 300;state closing;quit",
                          &run);
    ASSERT_EQ(run.status, 0) << all;
    ExpectFields(run.states.at("closing"), {{"screen", "viewer"}, {"magazine", "5001"}, {"page", "2"}});

    all = Run(kLoggedIn + MenuRow(1) + ";state current;" + Tap(140, 130) + ";wait 300;state reopened;frame reopened;quit",
              &run);
    ASSERT_EQ(run.status, 0) << all;
    EXPECT_EQ(Field(run.states.at("current"), "cover"), "5001") << all;
    ExpectFields(run.states.at("reopened"), {{"screen", "viewer"}, {"magazine", "5001"}, {"page", "2"}});
}

TEST_F(DownloadBoardRunTest, AccountPageShowsItsLinesAndItsButtonsOpenTheAccountScreen)
{
    Prepare(Device{{}, 1});
    StartDouble();
    ReaderRun run;
    const std::string all = Run(kLoggedIn + "waitmsg 0x3017 30000;frame messages;" + MenuRow(5) + ";state account;frame account;" +
                                    Tap(109, 264) + ";wait 100;state password;frame account-password;key press F2;wait 100;"
                                    "state back;" + MenuRow(5) + ";" + Tap(185, 264) +
                                    ";wait 100;state mobile;frame account-mobile;quit",
                                &run);
    ASSERT_EQ(run.status, 0) << all;
    const std::string account = run.states.at("account");
    EXPECT_EQ(Field(account, "accountbuttons"), "11");
    std::vector<std::string> lines;
    std::istringstream parts(Field(account, "account"));
    for (std::string line; std::getline(parts, line, '|');)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u) << account;
    // Name and id, balance and monthly balance (high byte "." low byte) and the monthly
    // balance's end date from the double's account data, points, traffic.
    const std::vector<std::string> values{"样例读者", "10001", "20.00", "0.30", "2027", "0", "0M(0K)"};
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NE(lines[i].find(values[i]), std::string::npos) << lines[i];
    ExpectFields(run.states.at("password"), {{"screen", "account"}, {"mode", "2"}, {"accountstate", "5"}});
    // Back from the account screen on the account page, its menu row focused.
    ExpectFields(run.states.at("back"), {{"screen", "main"}, {"menurow", "5"}, {"focus", "7000/7013"}});
    EXPECT_EQ(Field(run.states.at("back"), "account").substr(0, 6), lines[0].substr(0, 6));
    EXPECT_EQ(Field(run.states.at("mobile"), "mode"), "3");
    EXPECT_EQ(Field(run.states.at("mobile"), "accountstate"), "15");
    // Both buttons carry their caption.
    const plat::Surface frame = Frame("account");
    EXPECT_GT(CountColour(frame, 78, 256, 62, 17, plat::Color{0, 0, 0}), 30);
    EXPECT_GT(CountColour(frame, 148, 256, 75, 17, plat::Color{0, 0, 0}), 30);
}

// The magazine files of the program folder: name -> bytes.
std::map<std::string, std::string> Magazines(const std::vector<fs::path>& files)
{
    std::map<std::string, std::string> out;
    for (const fs::path& f : files)
        out[f.filename().string()] = ReadAll(f);
    return out;
}

TEST_F(DownloadBoardRunTest, DownloadCutHalfWayAndResumedFromTheBoardEndsLikeACleanOne)
{
    const std::string complete = "waitmsg 0x300B 30000;wait 10;";
    // A clean download, for the bytes it leaves.
    Prepare(Device{{kSpringTitle}, 1});
    StartDouble();
    ReaderRun run;
    std::string all = Run(kLoggedIn + complete + "quit", &run);
    ASSERT_EQ(run.status, 0) << all;
    const std::map<std::string, std::string> clean = Magazines(FilesLike(".*\\.hmag"));
    ASSERT_EQ(clean.size(), 1u) << all;
    StopDouble();
    fs::remove_all(m_prog / "save");
    fs::remove_all(m_prog / "10001" / "mag");

    // Started from the queue page; after two pages the double hangs up on every page request.
    // The reader tries again a while; the download is paused then, and the reader ends.
    Prepare(Device{{kSpringTitle}, 0});
    StartDouble({"--hangup-after-pages", "2"});
    all = Run(kLoggedIn + MenuRow(4) + ";" + kFirstButton +
                  ";waitmsg 0x3009 30000;waitmsg 0x3009 30000;waitmsg 0x300B 1500;state cut;" + kFirstButton +
                  ";state paused;quit",
              &run);
    ASSERT_EQ(run.status, 0) << all;
    const int cutAt = Fetched(run.states.at("cut"));
    EXPECT_GE(cutAt, 2) << all;
    EXPECT_EQ(Field(run.states.at("paused"), "downloading"), "1") << all;
    const std::string cutLog = RequestLog();
    ASSERT_EQ(FilesLike(".*\\.hmag").size(), 1u);
    EXPECT_NE(Magazines(FilesLike(".*\\.hmag")), clean) << "the cut left the magazine incomplete";

    // Next time the queue page shows where it stopped, and its start button resumes it.
    StartDouble();
    all = Run(kLoggedIn + MenuRow(4) + ";state before;frame queue-cut;" + kFirstButton + ";" + complete +
                  "state after;" + MenuRow(3) + ";state fetched;quit",
              &run);
    ASSERT_EQ(run.status, 0) << all;
    const std::string before = run.states.at("before");
    EXPECT_EQ(Field(before, "ids"), "5001") << all;
    EXPECT_EQ(Field(before, "buttons"), "7007,7011,7012,7009");
    EXPECT_GE(Fetched(before), cutAt) << all;
    EXPECT_LT(Fetched(before), 5) << all;
    EXPECT_EQ(Field(run.states.at("after"), "ids"), "-") << all;
    EXPECT_EQ(Fetched(run.states.at("fetched")), 5) << all;
    EXPECT_EQ(Magazines(FilesLike(".*\\.hmag")), clean) << "the resumed file is the clean one, byte for byte";
    const std::string log = RequestLog();
    EXPECT_EQ(log.find("pages=1\n"), std::string::npos) << "pages already on the device are not asked again\n"
                                                          << cutLog << log;
    EXPECT_EQ(log.find("pages=2\n"), std::string::npos) << log;
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].complete, 1);
}

// The double lacks two pages of the first magazine queued: once a pass brings nothing new it
// no longer holds up the magazine behind it, and its two pages are not asked for without end.
TEST_F(DownloadBoardRunTest, MagazineTheServiceCannotCompleteDoesNotHoldUpTheQueue)
{
    Prepare(Device{{kPartialTitle, kSpringTitle}, 1});
    StartDouble();
    ReaderRun run;
    const std::string all = Run(kLoggedIn + MenuRow(4) + ";waitmsg 0x300B 30000;wait 10;state done;quit", &run);
    ASSERT_EQ(run.status, 0) << all;
    const std::string done = run.states.at("done");
    EXPECT_EQ(Field(done, "ids"), "5002") << "spring is complete, the partial one still queued\n" << all;
    const std::string log = RequestLog();
    const std::vector<uint32_t> pages = PageRequests(log);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), kSpring), 5) << log;
    EXPECT_LE(std::count(pages.begin(), pages.end(), kPartial), 5 + 2 + 2) << log;
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 2u);
    for (const LoadListRecord& r : saved)
        EXPECT_EQ(r.complete, r.magazineId == kSpring ? 1 : 0) << r.magazineId;
}

}  // namespace

// The quit question asked and cancelled while a magazine downloads: the download board has
// the worker's notices again, so the finished magazine leaves the queue instead of its row
// standing still.
TEST_F(DownloadBoardRunTest, QuitQuestionCancelledDuringADownloadLeavesTheBoardFollowingIt)
{
    Prepare(Device{{kSpringTitle}, 1});
    StartDouble({"--page-delay", "400"});
    ReaderRun run;
    const std::string all = Run(kLoggedIn + MenuRow(4) +
                                    ";waitmsg 0x3009 30000;key press F2;wait 50;state asked;frame quit-asked;"
                                    "key press F2;wait 50;state cancelled;waitmsg 0x300B 30000;wait 10;state done;"
                                    "frame quit-cancelled;quit",
                                &run);
    ASSERT_EQ(run.status, 0) << all;
    EXPECT_EQ(Field(run.states.at("asked"), "dialog"), "1") << all;
    EXPECT_EQ(Field(run.states.at("cancelled"), "dialog"), "0") << all;
    EXPECT_EQ(Field(run.states.at("done"), "ids"), "-") << "a complete magazine leaves the queue\n" << all;
}

namespace {

// The pages a magazine file holds: the entries of its page table (9 bytes each from offset 56,
// the page count at offset 20) that give the page a place in the file.
int PagesInFile(const std::string& file)
{
    auto word = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | uint8_t(file[at + size_t(i)]);
        return v;
    };
    if (file.size() < 56)
        return -1;
    int held = 0;
    for (uint32_t page = 0; page < word(20, 2) && 56 + page * 9 + 4 <= file.size(); ++page) {
        const uint32_t offset = word(56 + page * 9, 4);
        held += offset != 0xFFFFFFFFu && offset != 0xFFFFFFFEu;
    }
    return held;
}

// A magazine the double lists but has no file of: the service refuses to open it.
const Title kNoFileTitle{6001, 6001, u"无图周刊", 1023};

}  // namespace

// The double lacks pages 3 and 4 of the partial magazine: the queue and the background page
// count the pages its file holds (not the last page asked for), say that it cannot be
// completed and no longer show it as the one being fetched.
TEST_F(DownloadBoardRunTest, PartialMagazineCountsThePagesItsFileHolds)
{
    Prepare(Device{{kPartialTitle}, 1});
    StartDouble();
    ReaderRun run;
    // The row stops running once a pass brings nothing more (its notice may have come and
    // gone before the queue was shown).
    const std::string all = Run(kLoggedIn + MenuRow(4) + ";waitstate running=-1 30000;wait 10;state queue;"
                                    "frame partial-queue;" + MenuRow(3) + ";state background;frame partial-background;quit",
                                &run, 25);
    ASSERT_EQ(run.status, 0) << all;
    const std::vector<fs::path> files = FilesLike(".*\\.hmag");
    ASSERT_EQ(files.size(), 1u) << all;
    const int held = PagesInFile(ReadAll(files[0]));
    EXPECT_EQ(held, 3) << "pages 1, 2 and 5";
    for (const char* label : {"queue", "background"}) {
        const std::string state = run.states.at(label);
        EXPECT_EQ(Fetched(state), held) << label << ": " << state;
        EXPECT_NE(Field(state, "progress").find("/5页"), std::string::npos) << state;
        EXPECT_NE(Field(state, "progress").find("无法下完"), std::string::npos) << state;
    }
    ExpectFields(run.states.at("queue"), {{"ids", "5002"}, {"running", "-1"}, {"buttons", "7007,7011,7012,7009"}});
    EXPECT_EQ(Field(run.states.at("background"), "ids"), "5002");
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].lastPage, held);
    EXPECT_EQ(saved[0].complete, 0);
}

// The pixels of the area that are a mix of colours a and b (each channel where the mix of
// the channel that differs most puts it, give or take rounding).
int CountMixes(const plat::Surface& s, int x0, int y0, int w, int h, plat::Color a, plat::Color b)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const plat::Color c = s.ColorAt(x, y);
            const double t = double(c.r - a.r) / double(b.r - a.r);
            const auto near = [&](uint8_t got, uint8_t from, uint8_t to) {
                return std::abs(got - (from + t * (to - from))) <= 2.0;
            };
            n += t >= -0.01 && t <= 1.01 && near(c.g, a.g, b.g) && near(c.b, a.b, b.b);
        }
    return n;
}

// The partial magazine's cover is blue and orange stripes. Its list picture (fetched with the
// magazine tab's list) and the background page's cover drawn from it keep those colours,
// shrunk (each pixel a mix of the two, the mean of the pixels it stands for): no colour of the
// list that the service makes up for other magazines.
TEST_F(DownloadBoardRunTest, PartialMagazineListAndBackgroundCoversKeepTheCoversColours)
{
    Prepare(Device{{kPartialTitle}, 1});
    StartDouble();
    ReaderRun run;
    const std::string all = Run(kLoggedIn + MenuRow(4) + ";waitstate running=-1 30000;wait 10;" + Tap(75, 20) + ";" +
                                    kTab1Ready + ";wait 10;frame partial-list;" + Tap(28, 20) + ";wait 10;" +
                                    MenuRow(3) + ";state background;frame partial-background;quit",
                                &run, 25);
    ASSERT_EQ(run.status, 0) << all;
    EXPECT_EQ(Field(run.states.at("background"), "ids"), "5002") << all;
    const plat::Color kBlue{40, 90, 160}, kOrange{215, 165, 95};
    auto coverColours = [&](const plat::Surface& s, int x, int y, int w, int h) {
        return CountMixes(s, x, y, w, h, kBlue, kOrange);
    };
    plat::Surface listPicture;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile((m_prog / "save" / "pic" / "5002.jpg").string(), &listPicture)) << all;
    EXPECT_EQ(coverColours(listPicture, 0, 0, listPicture.Width(), listPicture.Height()),
              listPicture.Width() * listPicture.Height());
    EXPECT_EQ(coverColours(Frame("partial-background"), 125, 52, 50, 70), 50 * 70);
}

// The reduced build's queue: the same partial magazine's status line, its pages and why it
// stalled, shows whole above the bottom bar.
TEST_F(DownloadBoardRunTest, PartialMagazineOnTheReducedQueueShowsItsWholeStatusLine)
{
    fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Prepare(Device{{kPartialTitle}, 1});
    StartDouble();
    // Down from the tabs gives the menu the focus; three more reach the queue.
    const ReaderRun run = RunReader(kLoggedIn + "wait 100;key press Down;key press Down;key press Down;"
                                                "key press Down;waitstate running=-1 30000;wait 10;state queue;"
                                                "frame reduced-partial-queue;quit",
                                    25, QUILLORA_READER_REDUCED);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string state = run.states.at("queue");
    EXPECT_NE(Field(state, "progress").find("无法下完"), std::string::npos) << state;
    // The status column's ink (the issue, "downloaded", the pages, why) ends above the bar.
    const plat::Surface frame = Frame("reduced-partial-queue");
    const plat::Color ink{34, 119, 221};
    int lowest = 0;
    for (int y = 140; y < frame.Height(); ++y)
        for (int x = 3; x < 54; ++x)
            if (frame.ColorAt(x, y) == ink)
                lowest = y;
    EXPECT_GT(lowest, 150) << "the status line is drawn";
    EXPECT_LT(lowest, 36 + 159) << "inside the board, above the bar";
}

// The reduced queue's rows show each title whole or cut with the cut mark: three characters
// of a four-character title without a mark ("样例杂") read as another, whole title.
TEST_F(DownloadBoardRunTest, ReducedQueueRowsShowTitlesWholeOrMarkedAsCut)
{
    fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Prepare(Device{{kSampleTitle, kSpringTitle, kPartialTitle}, 0});
    StartDouble();
    const ReaderRun run = RunReader(kLoggedIn + "wait 100;key press Down;key press Down;key press Down;"
                                                "key press Down;wait 300;state queue;frame reduced-queue-titles;quit",
                                    25, QUILLORA_READER_REDUCED);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string state = run.states.at("queue");
    ASSERT_EQ(Field(state, "rows"), "样例杂志|春季特刊|未完") << state;
    const std::string shown = Field(state, "shownrows");
    std::vector<std::string> rows;
    std::istringstream parts(shown);
    for (std::string row; std::getline(parts, row, '|');)
        rows.push_back(row);
    const std::vector<std::string> titles{"样例杂志", "春季特刊", "未完"};
    ASSERT_EQ(rows.size(), titles.size()) << state;
    const std::string mark = "\u2026";
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool whole = rows[i] == titles[i];
        const bool marked = rows[i].size() > mark.size() && rows[i].compare(rows[i].size() - mark.size(), mark.size(), mark) == 0 &&
                            titles[i].rfind(rows[i].substr(0, rows[i].size() - mark.size()), 0) == 0;
        EXPECT_TRUE(whole || marked) << i << ": " << rows[i];
    }
    EXPECT_EQ(rows[2], "未完") << "a short title shows whole";
}

// The reduced build's current-download page and its opened page count one reading download
// alike: read now opens spring, the viewer is left at once, and the page that arrives under
// the home screen (it stops the reading download there) is counted on the page shown and on
// the other one, as the download record holds it.
TEST_F(DownloadBoardRunTest, ReducedCurrentAndOpenedPagesCountTheReadingDownloadAlike)
{
    fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Slow pages, so that the viewer is left while spring is still on its way.
    StartDouble({"--page-delay", "1500"});
    // Spring on tab 1's covers, read now (Enter on the board's first action), the viewer left
    // once it shows the first page; then, once the worker has stopped, the current-download
    // page shown on the way home, the opened page below it and the current page again.
    const ReaderRun run = RunReader(
        "key press Right;" + kTab1Ready +
            ";key press Down;key press Right;key press Down;key press Enter;waitmsg 0x3014 30000;wait 10;"
            "key press Enter;waitmsg 0x300A 30000;wait 300;key press F2;waitstate screen=main 30000;"
            "waitstate worker=idle 30000;wait 10;state current;frame reduced-current;key press Down;key press Down;"
            "wait 10;state opened;frame reduced-opened;key press Up;wait 10;state current2;quit",
        kBusyMachineSeconds, QUILLORA_READER_REDUCED);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string current = run.states.at("current");
    const std::string opened = run.states.at("opened");
    ExpectFields(current, {{"page", "5"}});
    ExpectFields(opened, {{"page", "2"}, {"ids", "5001"}});
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].magazineId, kSpring);
    EXPECT_GE(saved[0].lastPage, 2) << "a page came under the home screen";
    for (const char* label : {"current", "opened", "current2"})
        EXPECT_EQ(Fetched(run.states.at(label)), saved[0].lastPage) << label << ": " << run.states.at(label);
}

namespace {

// Every build's queue, spring fetched first and the partial magazine behind it: the main menu
// and, on the full builds, the quit question open over the board while spring's pages come,
// and close again by their keys; the board follows the worker under each box and after it,
// and once spring is in, the partial magazine stalls with its status line whole.
struct WalkedReader {
    const char* name;
    const char* program;
    bool reduced;
};

}  // namespace

class StalledQueueWalkTest : public DownloadBoardRunTest, public ::testing::WithParamInterface<WalkedReader> {};

TEST_P(StalledQueueWalkTest, ThroughTheMenuAndTheQuitQuestionTheBoardFollowsTheWorker)
{
    const WalkedReader& b = GetParam();
    if (b.reduced)
        fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Prepare(Device{{kSpringTitle, kPartialTitle}, 1});
    // Slow pages, so that spring is still on its way through both boxes.
    StartDouble({"--page-delay", "700"});
    const std::string f = b.name;
    // Down from the tabs gives the menu the focus; the queue is the fifth row (the fourth on
    // the reduced build, which has no message row).
    std::string script = kLoggedIn + "wait 100;key press Down";
    for (int i = 0; i < (b.reduced ? 3 : 4); ++i)
        script += ";key press Down";
    // The left soft key opens the menu, the right one closes it unchosen; on the full builds
    // the right soft key asks whether to quit, and asked again it stays.
    script += ";waitstate running=0 30000;key press F1;waitmsg 0x3009 30000;wait 10;state menu;frame " + f +
              "-menu;key press F2;waitmsg 0x3009 30000;wait 10;state aftermenu;frame " + f + "-after-menu;";
    if (!b.reduced)
        script += "key press F2;waitmsg 0x3009 30000;wait 10;state asked;frame " + f + "-quit-asked;key press F2;"
                  "waitmsg 0x3009 30000;wait 10;state afterquit;frame " + f + "-after-quit;";
    script += "waitmsg 0x300B 30000;waitstate running=-1 30000;wait 10;state stalled;frame " + f + "-stalled;quit";
    const ReaderRun run = RunReader(script, kBusyMachineSeconds, b.program);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string menu = run.states.at("menu");
    EXPECT_EQ(Field(menu, "menu"), "open") << menu;
    EXPECT_EQ(Field(run.states.at("aftermenu"), "menu"), "closed") << run.states.at("aftermenu");
    std::vector<std::string> following = {"menu", "aftermenu"};
    if (!b.reduced) {
        EXPECT_EQ(Field(run.states.at("asked"), "dialog"), "1") << run.states.at("asked");
        EXPECT_EQ(Field(run.states.at("afterquit"), "dialog"), "0") << run.states.at("afterquit");
        following.insert(following.end(), {"asked", "afterquit"});
    }
    // Under each box and after it the board shows spring running, a page further each time.
    int fetched = 0;
    for (const std::string& label : following) {
        const std::string& state = run.states.at(label);
        EXPECT_EQ(RowId(state, Field(state, "running")), "5001") << label << ": " << state;
        EXPECT_GT(Fetched(state), fetched) << label << ": " << state;
        fetched = Fetched(state);
    }
    // Spring is in and gone from the queue; the partial magazine stays, stalled.
    const std::string stalled = run.states.at("stalled");
    EXPECT_EQ(Field(stalled, "ids"), "5002") << stalled;
    EXPECT_NE(Field(stalled, "progress").find("无法下完"), std::string::npos) << stalled;
}

INSTANTIATE_TEST_SUITE_P(Builds, StalledQueueWalkTest,
                         ::testing::Values(WalkedReader{"pocketpc", QUILLORA_READER, false},
                                           WalkedReader{"smartphone", QUILLORA_READER_SMARTPHONE, false},
                                           WalkedReader{"reduced", QUILLORA_READER_REDUCED, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A magazine the service will not open at all, started from the queue with spring behind
// it: asked for once, it says that it cannot be fetched, stops being shown as the one being
// fetched and does not hold up spring; start asks for it once more.
TEST_F(DownloadBoardRunTest, MagazineTheServiceCannotDeliverSaysSoAndIsNoLongerShownRunning)
{
    Prepare(Device{{kNoFileTitle, kSpringTitle}, 0});
    StartDouble();
    ReaderRun run;
    const std::string all =
        Run(kLoggedIn + MenuRow(4) + ";" + kFirstButton + ";waitstate statusbox=无法下载 30000;wait 10;"
                "state notice;frame undeliverable-notice;waitmsg 0x300B 30000;waitmsg 0xFFFF 1500;state done;"
                "frame undeliverable-done;" + kFirstButton + ";waitstate statusbox=无法下载 30000;waitmsg 0xFFFF 500;"
                "state again;quit",
            &run, 30);
    ASSERT_EQ(run.status, 0) << all;
    // Spring may have taken the first row by then: the selection stays on the magazine that
    // cannot come, which is not the running row, and offers start.
    const std::string notice = run.states.at("notice");
    ExpectFields(notice, {{"statusbox", "无法下载"}, {"buttons", "7007,7011,7012,7009"}, {"lit", "7007"}});
    EXPECT_EQ(RowId(notice, Field(notice, "selected")), "6001") << notice;
    EXPECT_NE(RowId(notice, Field(notice, "running")), "6001") << notice;
    for (const char* label : {"notice", "done", "again"}) {
        const std::string state = run.states.at(label);
        EXPECT_NE(Field(state, "progress").find("无法下载"), std::string::npos) << label << ": " << state;
        EXPECT_EQ(Fetched(state), -1) << "no page count: nothing was fetched\n" << state;
    }
    ExpectFields(run.states.at("done"), {{"ids", "6001"}, {"running", "-1"}, {"buttons", "7007,7011,7012,7009"}});
    ExpectFields(run.states.at("again"), {{"ids", "6001"}, {"running", "-1"}, {"statusbox", "无法下载"}});
    const std::string log = RequestLog();
    EXPECT_EQ(Count(log, "0x8211 open magazine magazine=6001"), 2) << "once by itself, once more on start\n" << log;
    const std::vector<uint32_t> pages = PageRequests(log);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), kSpring), 5) << log;
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 2u);
    for (const LoadListRecord& r : saved)
        EXPECT_EQ(r.complete, r.magazineId == kSpring ? 1 : 0) << r.magazineId;
}

namespace {

// A queued magazine that will not go on without the user: how the double or the device stops
// it, the words its row says it with, and the mark its download record keeps.
struct StopCase {
    const char* name;
    std::vector<std::string> doubleArgs;
    const char* storageFault;  // QUILLORA_STORAGE_FAULT, "" for none
    const char* says;
    uint8_t mark;
};

const StopCase kStopCases[] = {
    {"pages", {"--fail", "0x8207"}, "", "无法下载", WorkerRequests::kStalledUndeliverable},
    {"open", {"--fail", "0x8211"}, "", "无法下载", WorkerRequests::kStalledUndeliverable},
    {"header", {"--fail", "0x8221"}, "", "无法下载", WorkerRequests::kStalledUndeliverable},
    {"full", {}, "full 0 save/mag", "存储空间已满", WorkerRequests::kStalledStorageFull},
    {"readonly", {}, "readonly save/mag", "存储不可写入", WorkerRequests::kStalledStorageLocked},
};

// Down from the tabs to the queue: the menu takes the focus, then four rows down (three on
// the reduced build, which has no message row).
std::string DownToQueue(bool reduced)
{
    std::string keys = "key press Down";
    for (int i = 0; i < (reduced ? 3 : 4); ++i)
        keys += ";key press Down";
    return keys + ";waitstate ids=5001 30000;wait 10";
}

}  // namespace

class StoppedDownloadTest : public DownloadBoardRunTest {
protected:
    // The double and the device as the case fails them.
    void Fail(const StopCase& c)
    {
        StopDouble();
        StartDouble(c.doubleArgs);
        m_extraSettings.clear();
        if (*c.storageFault)
            m_extraSettings = {std::string("QUILLORA_STORAGE_FAULT=") + c.storageFault};
    }

    // The queue's row of a download that stopped: no running mark, start offered, the reason
    // under it.
    static void ExpectStopped(const std::string& state, const StopCase& c)
    {
        ExpectFields(state, {{"ids", "5001"}, {"running", "-1"}});
        EXPECT_EQ(Field(state, "buttons").substr(0, 4), "7007") << "start, not pause: " << state;
        EXPECT_NE(Field(state, "progress").find(c.says), std::string::npos) << state;
    }

    uint8_t SavedMark()
    {
        const std::vector<LoadListRecord> saved = SavedList();
        return saved.size() == 1 ? saved[0].stopReason : 255;
    }
};

namespace {

struct StopWalk {
    WalkedReader build;
    bool queueShown;  // the failure comes while the queue is shown, else while tab 1 is
    StopCase stop;
};

// Named in the test's listing by what it walks, not by its bytes.
void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.name;
}

void PrintTo(const StopWalk& w, std::ostream* out)
{
    *out << w.build.name << " " << w.stop.name << (w.queueShown ? " on the queue" : " on tab 1");
}

}  // namespace

class StoppedDownloadWalkTest : public StoppedDownloadTest, public ::testing::WithParamInterface<StopWalk> {};

// On every build, whether the queue or another tab is shown when it stops, the row looks
// stopped and says why, and the record keeps the mark.
TEST_P(StoppedDownloadWalkTest, LooksStoppedAndSaysWhy)
{
    const StopWalk& w = GetParam();
    if (w.build.reduced)
        fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Prepare(Device{{kSpringTitle}, uint8_t(w.queueShown ? 0 : 1)});
    Fail(w.stop);
    const std::string frame = std::string(w.build.name) + "-" + w.stop.name + (w.queueShown ? "-queue" : "-away");
    std::string script = kLoggedIn + "wait 100;";
    if (w.queueShown) {
        // Downloads are off: the queue is shown, then its row started by its button.
        script += DownToQueue(w.build.reduced) + ";key press Right;key press Enter;key press Enter;"
                  "waitmsg 0x3001 30000;waitstate worker=idle 30000;wait 10;";
    } else {
        // The download runs by itself while tab 1 lists the magazines; then back to the queue.
        script += "key press Right;" + kTab1Ready + ";waitstate worker=idle 30000;wait 10;key press Left;wait 100;" +
                  DownToQueue(w.build.reduced) + ";";
    }
    script += "state stopped;frame " + frame + ";quit";
    const ReaderRun run = RunReader(script, kBusyMachineSeconds, w.build.program);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string stopped = run.states.at("stopped");
    ExpectStopped(stopped, w.stop);
    // The notice is told on the queue (the reduced build has no notice box).
    if (!w.build.reduced) {
        EXPECT_EQ(Field(stopped, "statusbox"), w.queueShown ? w.stop.says : "-") << stopped;
    }
    EXPECT_EQ(SavedMark(), w.stop.mark);
}

std::vector<StopWalk> StopWalks()
{
    std::vector<StopWalk> walks;
    for (const WalkedReader& build : {WalkedReader{"pocketpc", QUILLORA_READER, false},
                                      WalkedReader{"smartphone", QUILLORA_READER_SMARTPHONE, false},
                                      WalkedReader{"reduced", QUILLORA_READER_REDUCED, true}})
        for (bool queueShown : {true, false})
            for (const StopCase& c : kStopCases)
                walks.push_back(StopWalk{build, queueShown, c});
    return walks;
}

INSTANTIATE_TEST_SUITE_P(Builds, StoppedDownloadWalkTest, ::testing::ValuesIn(StopWalks()), [](const auto& info) {
    return std::string(info.param.build.name) + "_" + info.param.stop.name +
           (info.param.queueShown ? "_queue" : "_away");
});

class StoppedDownloadRestartTest : public StoppedDownloadTest, public ::testing::WithParamInterface<StopCase> {};

// The stop outlives the run: a new start with the fault still there tries once, floats no
// notice over the home screen and leaves the row saying why; start asks again and is told
// again; a start without the fault goes on and completes the magazine.
TEST_P(StoppedDownloadRestartTest, StartAsksAgainAndARunWithoutTheFaultCompletes)
{
    const StopCase& c = GetParam();
    Prepare(Device{{kSpringTitle}, 1});
    Fail(c);
    const ReaderRun first = RunReader(kLoggedIn + "waitstate worker=idle 30000;wait 10;quit");
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(SavedMark(), c.mark);

    Fail(c);
    const ReaderRun again =
        RunReader(kLoggedIn + "waitstate worker=idle 30000;wait 10;state home;frame restart-" + std::string(c.name) +
                  "-home;" + MenuRow(4) + ";state queue;" + kFirstButton +
                  ";waitmsg 0x3001 30000;waitstate worker=idle 30000;wait 10;state again;frame restart-" + c.name +
                  "-again;quit");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(Field(again.states.at("home"), "statusbox"), "-") << "no notice without the magazine's name\n"
                                                                << again.states.at("home");
    ExpectStopped(again.states.at("queue"), c);
    ExpectStopped(again.states.at("again"), c);
    EXPECT_EQ(Field(again.states.at("again"), "statusbox"), c.says) << again.states.at("again");
    EXPECT_EQ(SavedMark(), c.mark);

    Fail(StopCase{c.name, {}, "", c.says, c.mark});
    const ReaderRun fixed = RunReader(kLoggedIn + "waitmsg 0x300B 30000;wait 10;quit");
    ASSERT_EQ(fixed.status, 0) << fixed.errors;
    const std::vector<LoadListRecord> saved = SavedList();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].complete, 1);
    EXPECT_EQ(saved[0].stopReason, 0);
}

INSTANTIATE_TEST_SUITE_P(Causes, StoppedDownloadRestartTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A magazine the service cannot complete stalls in one run; the next start tries it once
// more and finds the same: no notice that names no magazine floats over the home screen,
// and the queue's row still says why.
TEST_F(DownloadBoardRunTest, StalledMagazineFloatsNoNoticeOverTheHomeScreenAtTheNextStart)
{
    Prepare(Device{{kPartialTitle}, 1});
    StartDouble();
    const std::string untilStalled = kLoggedIn + "waitstate worker=idle 30000;wait 10;";
    ReaderRun first;
    const std::string all = Run(untilStalled + "state home;quit", &first);
    ASSERT_EQ(first.status, 0) << all;
    ASSERT_EQ(Field(first.states.at("home"), "statusbox"), "-") << all;
    ReaderRun next;
    const std::string again = Run(untilStalled + "state home;frame next-start-home;" + MenuRow(4) +
                                      ";state queue;frame next-start-queue;quit",
                                  &next);
    ASSERT_EQ(next.status, 0) << again;
    ExpectFields(next.states.at("home"), {{"menurow", "0"}, {"statusbox", "-"}});
    const std::string queue = next.states.at("queue");
    ExpectFields(queue, {{"ids", "5002"}, {"running", "-1"}});
    EXPECT_NE(Field(queue, "progress").find("无法下完"), std::string::npos) << queue;
}
