// The online magazine board and the download board of the built full readers (Pocket PC and
// Smartphone, 240 x 320) against the service double, driven by keys and soft keys as a person
// would: the cover that comes while the price question is up, the question's two buttons, the
// books tab and its strip of covers, the lists of a category's entries, the free tab, and the
// download queue's rows, status line, buttons and the magazine the service cannot complete.
#include "HomeRunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

using namespace e2e;

// Into the picture list of the open tab and onto its second magazine (spring, 5001), then
// into its online board.
const std::string kOpenSpring =
    "key press Down;key press Right;key press Down;key press Enter;waitmsg 0x3014 30000;wait 10";
// The download action of the board's tree, the price question accepted, the answer waited for.
const std::string kQueueShown =
    "key press F1;wait 10;key press F1;waitmsg 0x300E 30000;wait 10";

const plat::Color kWhite{255, 255, 255};

// The two full readers, each run in turn.
const struct {
    const char* build;
    const char* program;
} kFullBuilds[] = {{"pocketpc", QUILLORA_READER}, {"smartphone", QUILLORA_READER_SMARTPHONE}};

// Pixels that differ between the same rectangle of two frames.
int Differing(const plat::Surface& a, const plat::Surface& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += a.ColorAt(x, y) != b.ColorAt(x, y);
    return n;
}

std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> out;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, by);)
        out.push_back(part);
    return out;
}

class OnlineBoardRunTest : public HomeRunFixture {};

// The cover is asked for when the board opens; the double holds it back. The title's list
// picture stands in meanwhile, the price question comes up with both buttons captioned and
// Right moves the focus (the focused face moves with it), and the cover that arrives under
// the question is shown: it is not lost, and it stays once the question is cancelled.
TEST_F(OnlineBoardRunTest, CoverArrivingUnderThePriceQuestionIsShownAndTheQuestionsButtonsAreCaptioned)
{
    m_paid.clear();  // the charge is asked for
    for (const auto& b : kFullBuilds) {
        SCOPED_TRACE(b.build);
        StartDouble({"--delay", "0x8217=6000"});
        const std::string prefix = std::string(b.build) + "-";
        const ReaderRun run = RunReader(
            "key press Right;" + kTab1Ready + ";" + kOpenSpring + ";state early;key press Down;key press F1;wait 10;"
                "state asked;frame " + prefix + "asked;key press Right;wait 10;state right;frame " + prefix + "right;"
                "waitmsg 0x3006 30000;wait 10;state arrived;key press F2;wait 10;state cancelled;frame " + prefix +
                "cancelled;quit",
            20, b.program);
        ASSERT_EQ(run.status, 0) << run.errors;
        ExpectFields(run.states.at("early"), {{"magid", "5001"}, {"cover", "1"}, {"coverfrom", "list"}});
        const std::string asked = run.states.at("asked");
        ExpectFields(asked, {{"children", "198,5899,5575"}, {"focus", "5575/5612"}, {"coverfrom", "list"}});
        EXPECT_EQ(Field(run.states.at("right"), "focus"), "5575/5613") << "Right moves to the second button";
        ExpectFields(run.states.at("arrived"), {{"dialog", "1"}, {"coverfrom", "fetched"}});
        ExpectFields(run.states.at("cancelled"), {{"dialog", "0"}, {"coverfrom", "fetched"}, {"cover", "1"}});
        // The next build starts without the lists, pictures and covers this one kept.
        std::filesystem::remove_all(m_prog / "save");

        // Buttons at (20, 295) and (180, 295), 42 x 21: each carries its caption in the
        // caption colour, and the focused face moves from the first to the second.
        const plat::Surface before = Frame(prefix + "asked");
        const plat::Surface after = Frame(prefix + "right");
        const plat::Color caption{0, 82, 169};
        for (int x : {20, 180}) {
            EXPECT_GT(CountColour(before, x + 4, 298, 34, 15, caption), 20) << "caption at " << x;
            EXPECT_GT(Differing(before, after, x, 295, 42, 21), 100) << "face at " << x;
        }
        StopDouble();
    }
}

// F2 on the online board comes back to the list the magazine was chosen on, with the focus
// on it: the next Down walks that list, not the categories. Chosen among the pictures of the
// whole list, and among the titles of a category.
TEST_F(OnlineBoardRunTest, BackFromTheOnlineBoardTheFocusIsOnTheRowsItWasOn)
{
    const struct {
        const char* name;
        std::string into;  // from the tab onto the row opened
        const char* focus;
        const char* category;
    } cases[] = {{"pictures", "key press Down;key press Right;key press Down;wait 10", "5001/5505", "0"},
                 {"titles", "key press Down;key press Down;wait 10;key press Right;key press Down;wait 10", "5001/5506",
                  "1"}};
    for (const char* program : {QUILLORA_READER, QUILLORA_READER_SMARTPHONE})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(program) + " " + c.name);
            StartDouble();
            const ReaderRun run = RunReader("key press Right;" + kTab1Ready + ";" + c.into + ";state before;"
                                            "key press Enter;waitmsg 0x3014 30000;wait 10;state online;key press F2;"
                                            "wait 10;waitmsg 0x3011 30000;wait 10;state back;key press Down;wait 10;"
                                            "state down;quit",
                                            20, program);
            ASSERT_EQ(run.status, 0) << run.errors;
            ExpectFields(run.states.at("before"), {{"focus", c.focus}, {"category", c.category}});
            EXPECT_EQ(Field(run.states.at("online"), "screen"), "main");
            EXPECT_EQ(Field(run.states.at("online"), "children").substr(0, 8), "198,5899");
            ExpectFields(run.states.at("back"), {{"focus", c.focus}, {"category", c.category}});
            ExpectFields(run.states.at("down"), {{"focus", c.focus}, {"category", c.category}});
            std::filesystem::remove_all(m_prog / "save");
            StopDouble();
        }
}

// The books tab on its first visit: the magazines' list pictures and prices are fetched as
// for the other tabs, so the charged one reads its price and the free one 0.00. Its online
// board shows the strip: every picture inside its frame, the frames apart.
TEST_F(OnlineBoardRunTest, BooksTabFetchesPricesAndPicturesAndItsStripKeepsEachCoverInItsFrame)
{
    StartDouble();
    // Tab 3 is shown once spring's price has come (its detail lines' last word).
    const ReaderRun run = RunReader("key press Right;key press Right;key press Right;"
                                    "waitstate |示例|价格:2.50|大小:1.5M 30000;wait 10;state tab3;frame tab3;key press Down;key press Right;key press Enter;"
                                    "waitmsg 0x3006 30000;wait 10;state strip;frame strip;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string tab3 = run.states.at("tab3");
    EXPECT_EQ(Field(tab3, "tab"), "3");
    EXPECT_NE(Between(tab3, "details1", "details2").find("价格:0.00"), std::string::npos) << tab3;
    EXPECT_NE(Between(tab3, "details2", "items").find("价格:2.50"), std::string::npos) << tab3;
    const plat::Surface books = Frame("tab3");
    // The second cover (the picture list's row 1, around (78, 178)) is a picture, not the
    // empty skin: mostly other than white.
    EXPECT_GT(CountColour(books, 80, 185, 50, 60, kWhite, true), 50 * 60 * 9 / 10);
    const std::string log = RequestLog();
    EXPECT_NE(log.find("0x8103 pictures"), std::string::npos) << log;
    EXPECT_NE(log.find("0x8125"), std::string::npos) << log;

    EXPECT_EQ(Field(run.states.at("strip"), "kind"), "2");
    // Frames of 39 x 48 stand at (15, 26 + 62 i): the pictures stay inside them, and the
    // rows between two frames are the page's white.
    const plat::Surface strip = Frame("strip");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CountColour(strip, 15, 26 + 62 * i + 50, 39, 10, kWhite, true), 0) << "between frames " << i;
        EXPECT_GT(CountColour(strip, 22, 26 + 62 * i + 6, 26, 36, kWhite, true), 26 * 36 * 9 / 10) << "picture " << i;
    }
    // The fourth magazine has no picture: its cell shows the placeholder, whole, with no
    // corner left in the skin's colour key.
    EXPECT_GT(CountColour(strip, 22, 26 + 62 * 3 + 6, 26, 36, kWhite, true), 26 * 36 * 9 / 10) << "placeholder";
    EXPECT_EQ(CountColour(strip, 15, 26 + 62 * 3, 39, 48, plat::Color{0, 0, 0}), 0) << "no black corner";
}

// A title longer than the board's title box (served from a magazine file) is cut there with
// the mark at its end, on each build: cut silently it reads as another, whole title.
TEST_F(OnlineBoardRunTest, LongTitleEndsWithTheCutMarkOnEveryBuild)
{
    const std::string title = "一本名字非常非常长的测试杂志";
    const std::string mark = "\u2026";
    const std::string samples = QUILLORA_SAMPLE_MAGAZINES;
    for (const char* program : {QUILLORA_READER, QUILLORA_READER_SMARTPHONE, QUILLORA_READER_REDUCED}) {
        SCOPED_TRACE(program);
        StartDouble({"--magazine", "5004=" + samples + "/longtitle.hmag"});
        UseIconsOf(m_prog, program);
        // The picture list's fourth magazine, after the sample, spring and the partial one.
        const std::string frame = fs::path(program).parent_path().filename().string() + "-long-title";
        const ReaderRun run = RunReader("key press Right;" + kTab1Ready + ";key press Down;key press Right;"
                                        "key press Down;key press Down;key press Down;key press Enter;"
                                        "waitmsg 0x3014 30000;wait 10;state online;frame " + frame + ";quit",
                                        20, program);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string online = run.states.at("online");
        ExpectFields(online, {{"magid", "5004"}, {"title", title}});
        const std::string shown = Field(online, "titleshown");
        ASSERT_GT(shown.size(), mark.size()) << online;
        EXPECT_EQ(shown.substr(shown.size() - mark.size()), mark) << online;
        EXPECT_EQ(title.rfind(shown.substr(0, shown.size() - mark.size()), 0), 0u) << "the title's start: " << online;
        ForgetFetched();
        StopDouble();
    }
}

// The runs of columns of a band that hold red ink (the board's texts), merged across gaps
// narrower than minGap: (first column, last column) each.
std::vector<std::pair<int, int>> RedRuns(const plat::Surface& s, int x0, int x1, int y0, int y1, int minGap)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x < x1; ++x) {
        bool ink = false;
        for (int y = y0; y < y1 && !ink; ++y) {
            const plat::Color c = s.ColorAt(x, y);
            ink = c.r > 180 && c.g < 120 && c.b < 120;
        }
        if (!ink)
            continue;
        if (!runs.empty() && x - runs.back().second <= minGap)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// The line under the title on the books tab's board: the price, the size and the second name
// ("Quillora 示例") stand apart, and the name, too long for what is left of the line, ends
// at the line's edge with the cut mark instead of running on from the size.
TEST_F(OnlineBoardRunTest, BooksBoardSetsThePriceTheSizeAndTheNameApart)
{
    for (const auto& b : kFullBuilds) {
        SCOPED_TRACE(b.build);
        ForgetFetched();
        StartDouble();
        const std::string name = std::string(b.build) + "-books-board";
        const ReaderRun run = RunReader("key press Right;key press Right;key press Right;"
                                        "waitstate |示例|价格:2.50|大小:1.5M 30000;key press Down;key press Right;"
                                        "key press Down;key press Enter;waitmsg 0x3006 30000;wait 10;state board;frame " +
                                            name + ";quit",
                                        20, b.program);
        ASSERT_EQ(run.status, 0) << run.errors;
        ExpectFields(run.states.at("board"), {{"kind", "2"}, {"magid", "5001"}, {"size", "1.5M"}});
        // Price "2.50元" from x 98, size "1.5M" from x 145, then the name: three runs of ink
        // with a gap of more than 5 columns between them (the gaps inside a word are narrower),
        // the size's run no wider than itself.
        const std::vector<std::pair<int, int>> runs = RedRuns(Frame(name), 96, 240, 188, 201, 5);
        std::ostringstream shown;
        for (const auto& [first, last] : runs)
            shown << first << "-" << last << " ";
        ASSERT_GE(runs.size(), 3u) << shown.str();
        EXPECT_LT(runs[0].second, 145) << shown.str();
        EXPECT_LE(std::abs(runs[1].first - 145), 2) << shown.str();
        EXPECT_LT(runs[1].second - runs[1].first, 30) << "the size alone: " << shown.str();
        EXPECT_LE(runs.back().second, 235) << shown.str();
    }
}

// (magazine id, download state) of every record of the user's download list on disk.
std::vector<std::pair<uint32_t, int>> Queued(const fs::path& prog)
{
    std::vector<std::pair<uint32_t, int>> out;
    const std::string bytes = ReadAll(prog / "10001" / "system" / "LoadList.dat");
    for (size_t at = 0; at + 336 <= bytes.size(); at += 336) {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        out.emplace_back(uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24), b[203]);
    }
    return out;
}

bool IsQueued(const fs::path& prog, uint32_t id)
{
    for (const auto& [queued, state] : Queued(prog))
        if (queued == id)
            return true;
    return false;
}

// The download action accepted on a charged issue sends the charge; while its answer is on
// the way (the double holds it back) the back key and a tap on the back button leave nothing:
// the board stays, says it is busy, and when the answer comes the issue is queued and the
// board says so. Only then does the back key leave.
TEST_F(OnlineBoardRunTest, SentChargeHoldsTheBoardUntilItsAnswerQueuesTheIssue)
{
    m_paid.clear();  // the charge is asked for
    for (const auto& b : kFullBuilds) {
        SCOPED_TRACE(b.build);
        std::filesystem::remove_all(m_prog / "10001" / "system");
        ForgetFetched();
        // The answer is held back long enough that the held and tapped states come before it
        // on a busy machine too; the queued state then waits for the answer itself.
        StartDouble({"--delay", "0x8129=6000"});
        const std::string prefix = std::string(b.build) + "-charge-";
        const ReaderRun run = RunReader(
            "key press Right;" + kTab1Ready + ";" + kOpenSpring + ";key press Down;key press F1;wait 10;" +
                "key press F1;key press F2;wait 10;state held;frame " + prefix + "held;" +
                "pen down 215 309;pen up 215 309;wait 10;state tapped;" +
                "waitstate message=已加入下载队列 30000;wait 10;state queued;frame " + prefix + "queued;" +
                "key press F2;waitstate state=0 30000;wait 10;state back;quit",
            20, b.program);
        ASSERT_EQ(run.status, 0) << run.errors;
        for (const char* label : {"held", "tapped"}) {
            const std::string held = run.states.at(label);
            ExpectFields(held, {{"children", "198,5899"}, {"charge", "5001"}, {"magbusy", "1"},
                                {"message", "正在处理…"}});
        }
        ExpectFields(run.states.at("queued"), {{"children", "198,5899"}, {"charge", "0"}, {"message", "已加入下载队列"}});
        EXPECT_EQ(Field(run.states.at("back"), "state"), "0") << "back leaves once the answer is in";
        EXPECT_TRUE(IsQueued(m_prog, 5001));
        EXPECT_EQ(Count(RequestLog(), "0x8129 magazine flag"), 1) << RequestLog();
        StopDouble();
    }
}

// A charge beyond the account (balance 1.00 and monthly 0.30 against 2.50): the question
// says the balance is short, the service refuses the charge, and the board queues nothing
// and shows the refusal.
TEST_F(OnlineBoardRunTest, ChargeBeyondTheBalanceIsRefusedAndNothingIsQueued)
{
    m_paid.clear();  // the charge is asked for
    StartDouble({"--balance", "1.00"});
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready + ";" + kOpenSpring +
                                    ";key press Down;key press F1;wait 10;state asked;"
                                    "key press F1;waitmsg 0x301B 30000;wait 10;state refused;frame charge-refused;"
                                    "wait 500;state later;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("asked"), "box"), "5575:下载本期需支付2.50元,您的余额不足,请先充值。")
        << run.states.at("asked");
    ExpectFields(run.states.at("refused"), {{"charge", "0"}, {"magbusy", "0"}, {"message", "余额不足,未能订阅"}});
    EXPECT_EQ(Field(run.states.at("later"), "message"), "余额不足,未能订阅");
    EXPECT_FALSE(IsQueued(m_prog, 5001));
    const std::string log = RequestLog();
    EXPECT_EQ(Count(log, "0x8129 magazine flag magazine=5001"), 1) << log;
    EXPECT_EQ(Count(log, "magazine=5001 pages"), 0) << "nothing of the refused issue is fetched\n" << log;
}

// An entry of a category opens the issues of its class; those issues are each of another
// month and fit the issue column. The free tab lists only free magazines.
TEST_F(OnlineBoardRunTest, CategoryEntryListsItsIssuesAndTheFreeTabOnlyFreeMagazines)
{
    StartDouble();
    ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                              ";key press Down;key press Down;wait 10;state category;key press Right;key press Enter;"
                              "waitmsg 0x3014 30000;wait 10;state entry;frame entry;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string entry = run.states.at("entry");
    ExpectFields(entry, {{"children", "198,5899"}, {"rowid", "801"}});
    const std::vector<std::string> issues = Split(Field(entry, "issues"), '|');
    EXPECT_EQ(issues.size(), 6u) << entry;
    EXPECT_EQ(std::set<std::string>(issues.begin(), issues.end()).size(), issues.size()) << entry;
    // Every row ends inside the 74-pixel column, clear of the divider at x 82.
    const plat::Surface frame = Frame("entry");
    EXPECT_EQ(CountColour(frame, 76, 20, 6, 250, plat::Color{65, 80, 123}), 0);
    EXPECT_GT(CountColour(frame, 20, 20, 56, 250, plat::Color{65, 80, 123}), 100);
    StopDouble();

    StartDouble();
    // Tab 2 is shown once its second magazine (the one without a picture) has its price.
    run = RunReader("key press Right;key press Right;waitstate 第12|期|价格:0.00|大小:1023K 30000;wait 10;state free;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string free = run.states.at("free");
    EXPECT_EQ(Field(free, "tab"), "2");
    for (const auto& [details, next] : {std::pair{"details1", "details2"}, std::pair{"details2", "items"}}) {
        const std::string lines = Between(free, details, next);
        EXPECT_NE(lines.find("免费阅读"), std::string::npos) << free;
        EXPECT_NE(lines.find("价格:0.00"), std::string::npos) << free;
    }
}

// Spring, the partial magazine and the one made for another screen queued from their online
// board: the partial magazine says that it cannot be completed and stays queued, the other
// two are fetched, only the one for another screen with the other-layout mark; the status
// line stands whole in the menu column and only on the download pages; the partial magazine
// is not shown as running, start asks for it once more and, when nothing more comes, hands
// its focused face back to start; deleting the last row leaves no button lit.
TEST_F(OnlineBoardRunTest, DownloadQueueRowsStatusLineButtonsAndTheMagazineTheServiceCannotComplete)
{
    m_paid.clear();  // each download asks for its charge
    StartDouble();
    const std::string queue = "pen down 30 157;pen up 30 157;wait 10";
    const std::string account = "pen down 30 181;pen up 30 181;wait 10";
    const std::string background = "pen down 30 133;pen up 30 133;wait 10";
    const std::string firstButton = "pen down 102 275;pen up 102 275;wait 10";
    const std::string deleteButton = "pen down 205 275;pen up 205 275;wait 10";
    // Back on the home screen the focus is on the pictures again: Left to the categories, Up
    // to the tabs, Left to the downloads tab.
    const ReaderRun run = RunReader(
        "key press Right;" + kTab1Ready + ";" + kOpenSpring + ";key press Down;" + kQueueShown +
            ";key press Left;key press Down;key press Right;key press Down;" + kQueueShown +
            ";key press Left;key press Down;key press Down;key press Right;key press Down;" + kQueueShown +
            ";key press F2;waitmsg 0x3011 30000;wait 10;key press Left;key press Up;key press Left;wait 100;" + queue +
            ";state queue;frame queue;waitstate statusbox=无法下完 30000;state notice;frame notice;"
            "waitstate ids=5002 30000;wait 10;state partial;frame partial;" + background + ";state fetched;" + account + ";state account;frame account;" +
            queue + ";" + firstButton + ";waitstate running=-1 30000;wait 10;state paused;" + deleteButton + ";state emptied;frame emptied;quit",
        40);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string fetched = run.states.at("fetched");
    const std::vector<std::string> rows = Split(Field(fetched, "listed"), '|');
    const std::vector<std::string> ids = Split(Field(fetched, "ids"), ',');
    ASSERT_EQ(rows.size(), ids.size()) << fetched;
    ASSERT_NE(std::find(ids.begin(), ids.end(), "6002"), ids.end()) << fetched;
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].find("(大字)") != std::string::npos, ids[i] == "6002") << fetched;

    // The status line's ink (34, 119, 221) stays left of the menu column's line at x 63 and
    // below the menu; it is not on the account page.
    const plat::Color ink{34, 119, 221};
    const plat::Surface page = Frame("partial");
    EXPECT_GT(CountColour(page, 6, 224, 56, 100 - 2, ink), 20);
    EXPECT_EQ(CountColour(page, 63, 224, 177, 76, ink), 0);
    EXPECT_EQ(CountColour(Frame("account"), 6, 224, 56, 76, ink), 0);
    EXPECT_EQ(Field(run.states.at("account"), "statusline"), ":|:") << run.states.at("account");

    // The notice stands over the queue's list while it is up (the next change of the rows
    // takes it away), and the partial magazine stays queued with its status line saying why.
    if (Field(run.states.at("notice"), "statusbox") != "-") {
        EXPECT_GT(CountColour(Frame("notice"), 89, 122, 86, 21, plat::Color{239, 239, 239}), 86 * 21 / 2);
    }
    const std::string partial = run.states.at("partial");
    EXPECT_NE(Field(partial, "progress").find("无法下完"), std::string::npos) << partial;
    EXPECT_EQ(Field(partial, "running"), "-1") << partial;
    EXPECT_EQ(Field(partial, "buttons"), "7007,7011,7012,7009") << partial;
    const std::string paused = run.states.at("paused");
    ExpectFields(paused, {{"buttons", "7007,7011,7012,7009"}, {"lit", "7007"}});
    const std::string emptied = run.states.at("emptied");
    ExpectFields(emptied, {{"ids", "-"}, {"lit", "-"}});
}

}  // namespace
