// The reduced reader's online magazine board and download board against the service double,
// driven by keys alone: a cover of the home list opens the board on its magazine, the fourth
// action sends the magazine choice and shows each outcome (a free magazine only its tip), read
// now opens the viewer at once on a complete file and after the first page otherwise, and the
// download board's five pages, the suggestions with their two dates among them.
#include "HomeRunFixture.h"
#include "MagBuilder.h"
#include "MagDescription.h"
#include "TextTable.h"
#include "platform/PlatformText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

class ReducedOnlineRunTest : public HomeRunFixture {
protected:
    void SetUp() override
    {
        HomeRunFixture::SetUp();
        fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // A new program folder with only the stored login: no list or cover kept from a run before.
    void FreshFolder()
    {
        fs::remove_all(m_prog);
        fs::create_directories(m_prog);
        fs::copy(QUILLORA_ICON_DATA_DIR, m_prog / "icon", fs::copy_options::recursive);
        SetUp();
    }

    ReaderRun RunReduced(const std::string& script, int seconds = 20)
    {
        return RunReader(script, seconds, QUILLORA_READER_REDUCED);
    }

    // A text of the reduced build's tables as the reader shows it (tips, or UI texts).
    std::string Text(int index, bool tip = true)
    {
        const std::string bytes = ReadAll(m_prog / "icon" / (tip ? "tip.txt" : "textres.dat"));
        TextTable table;
        table.Load(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
        const char16_t* text = table.Get(index, u"");
        return plat::Utf16ToUtf8(std::u16string(text ? text : u""));
    }
};

// Tab 1's list, then the list board's cover list: Down from the tabs, Right into the covers.
const std::string kCovers = "key press Right;" + kTab1Ready + ";key press Down;key press Right;";
// Enter on the shown cover opens the online board; it lists the magazine's issues and loads
// its cover.
const std::string kOpenBoard = "key press Enter;waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;state online;";
// The tree's cursor stands on read now; two rows down is the magazine choice.
const std::string kChoiceNode = "key press Down;key press Down;";

// The offer rows of the box on the screen, and the fill of a checked radio mark.
constexpr int kOfferRowTop = 100;
constexpr int kOfferRowStep = 25;
constexpr plat::Color kCheckedMark{20, 90, 180};

struct ChoiceCase {
    int status;  // the double's answer to the choice
    int row;     // the offer the highlight is moved to
    bool enter;  // Enter on it before the soft key (else the highlight alone chooses)
    int tip;     // the message the board shows for it
};

TEST_F(ReducedOnlineRunTest, MagazineChoiceSendsTheOfferChosenOnScreenAndShowsEachOutcome)
{
    m_paid.clear();  // the charge is asked for
    // 1 taken; 2 and 3 refused for reading; 0 not taken, which is the service's answer and
    // no failure of the network: the board says nothing of it (tip 0: no message).
    const ChoiceCase cases[] = {{0, 0, true, 0}, {1, 1, false, 31}, {2, 2, false, 29}, {3, 1, true, 29}};
    const std::string offerText = Text(49);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        if (&c != &cases[0])
            FreshFolder();
        // The answer is held back so that the running choice can be seen.
        StartDouble({"--choice-status", "5001=" + std::to_string(c.status), "--delay", "0x810B=5000"});
        std::string moves;
        for (int i = 0; i < c.row; ++i)
            moves += "key press Down;";
        if (c.enter)
            moves += "key press Enter;";
        // The second cover is the charged 5001.
        const std::string chosenFrame = "chosen" + std::to_string(c.status);
        const ReaderRun run = RunReduced(kCovers + "key press Down;" + kOpenBoard + kChoiceNode +
                                         "key press Enter;wait 300;state box;" + moves + "wait 10;state chosen;frame " +
                                         chosenFrame + ";key press F1;wait 200;state running;"
                                         "waitmsg 0x300F 30000;wait 10;state outcome;frame outcome;quit");
        ASSERT_EQ(run.status, 0) << run.errors;
        ExpectFields(run.states.at("online"), {{"magid", "5001"}, {"price", "2.50"}, {"cover", "1"}});
        const std::string box = run.states.at("box");
        EXPECT_EQ(Field(box, "children"), "198,5899,5573") << box;
        EXPECT_EQ(Count(box, " box=5573:" + offerText + " | "), 1) << box;
        ExpectFields(box, {{"offerchecked", "0"}, {"offerrow", "0"}});
        // What the box shows chosen is where the highlight stands, and that is what is sent.
        const std::string row = std::to_string(c.row);
        ExpectFields(run.states.at("chosen"), {{"offerchecked", row}, {"offerrow", row}});
        // The filled radio mark stands in the highlighted row alone.
        const plat::Surface chosen = Frame(chosenFrame);
        for (int r = 0; r < 3; ++r) {
            int mark = 0;
            for (int x = 2; x < 20; ++x)
                for (int y = kOfferRowTop + r * kOfferRowStep; y < kOfferRowTop + (r + 1) * kOfferRowStep; ++y)
                    mark += chosen.ColorAt(x, y) == kCheckedMark;
            EXPECT_EQ(mark > 20, r == c.row) << "row " << r << ": " << mark;
        }
        // While the service decides, the board waits with its busy caption and no message.
        ExpectFields(run.states.at("running"), {{"children", "198,5899"}, {"magbusy", "1"}, {"message", "-"}});
        const std::string outcome = run.states.at("outcome");
        ExpectFields(outcome, {{"magbusy", "0"}, {"message", c.tip ? Text(c.tip) : "-"}, {"focus", "5899/5539"}});
        const std::string log = RequestLog();
        EXPECT_EQ(Count(log, "0x810B magazine choice"), 1) << log;
        EXPECT_EQ(Count(log, "0x810B magazine choice magazine=5001 choice=0/" + std::to_string(c.row + 1) + "\n"), 1)
            << log;
        // The message box over the top of the cover (its text in (58, 11, 114, 38)): its
        // grey fill holds dark text, above the price column and the title.
        // Without a message no box stands there: none of its face shows.
        const plat::Surface frame = Frame("outcome");
        int dark = 0, face = 0;
        for (int x = 58; x < 172; ++x)
            for (int y = 11; y < 49; ++y) {
                const plat::Color p = frame.ColorAt(x, y);
                dark += p.r < 90 && p.g < 90 && p.b < 90;
                face += p == plat::Color{239, 239, 239};
            }
        if (c.tip)
            EXPECT_GT(dark, 30);
        else
            EXPECT_EQ(face, 0);
    }
}

TEST_F(ReducedOnlineRunTest, FreeMagazineShowsItsTipAndSendsNoChoice)
{
    StartDouble();
    // The first cover is the free sample magazine.
    const ReaderRun run =
        RunReduced(kCovers + kOpenBoard + kChoiceNode + "key press Enter;wait 300;state free;frame free;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectFields(run.states.at("online"), {{"magid", "501"}, {"price", Text(37, false)}});
    const std::string free = run.states.at("free");
    ExpectFields(free, {{"message", Text(53)}, {"magbusy", "0"}, {"children", "198,5899"}, {"dialog", "0"}});
    EXPECT_EQ(Count(free, " box="), 0) << free;
    EXPECT_EQ(Count(RequestLog(), "0x810B"), 0);
    // The price and size lines beside the cover stay in sight: the cover's frame drawn over
    // the cover leaves their column alone.
    const plat::Surface frame = Frame("free");
    int red = 0;
    for (int x = 145; x < 176; ++x)
        for (int y = 54; y < 79; ++y) {
            const plat::Color p = frame.ColorAt(x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
        }
    EXPECT_GT(red, 20);
}

// Read now on the charged magazine: the first time the board waits for the first page (the
// double holds back the magazine information that carries it) and the viewer opens when it is
// there; the download runs on to the end. The second time the complete file opens at once and
// no page is asked for.
TEST_F(ReducedOnlineRunTest, ReadNowWaitsForTheFirstPageThenOpensACompleteFileAtOnce)
{
    const std::string readNow = kCovers + "key press Down;" + kOpenBoard + "key press Enter;";
    // The second run finds the lists, the issues and the cover on the device. The keys wait
    // for the list's two notices (pictures and prices; the list itself is kept), which would
    // put the cover back on the saved one; the board is then built at once.
    const std::string readNowKept = "waitmsg 0x3003 30000;key press Right;waitmsg 0x3011 30000;waitmsg 0x3011 30000;"
                                    "key press Down;key press Right;key press Down;key press Enter;wait 300;"
                                    "state online;key press Enter;";
    StartDouble({"--delay", "0x8201=6000"});
    const ReaderRun first = RunReduced(readNow + "wait 500;state waiting;waitmsg 0x300A 30000;wait 300;state opened;"
                                                 "frame opened;waitmsg 0x300C 30000;quit",
                                       30);
    ASSERT_EQ(first.status, 0) << first.errors;
    ExpectFields(first.states.at("waiting"), {{"screen", "main"}, {"magbusy", "1"}, {"magid", "5001"}});
    ExpectFields(first.states.at("opened"), {{"screen", "viewer"}, {"magazine", "5001"}, {"page", "0"}});
    const std::string log = RequestLog();
    EXPECT_GT(Count(log, "0x8207 pages magazine=5001"), 0) << log;
    const plat::Surface opened = Frame("opened");
    EXPECT_EQ(opened.Width(), 176);

    StartDouble({"--page-delay", "5000"});
    const ReaderRun second = RunReduced(readNowKept + "wait 300;state opened;quit", 30);
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.errors.find("not seen"), std::string::npos) << second.errors;
    ExpectFields(second.states.at("online"), {{"magid", "5001"}, {"magbusy", "0"}});
    ExpectFields(second.states.at("opened"), {{"screen", "viewer"}, {"magazine", "5001"}});
    const std::string again = RequestLog();
    EXPECT_EQ(Count(again, "0x8207"), 0) << again;
    EXPECT_EQ(Count(again, "0x8211 open magazine"), 0) << again;
}

// Rows of the status line's column (x 3 to 53, below the menu) that hold its blue text, counted
// as separate lines of text.
int StatusTextLines(const plat::Surface& frame)
{
    const plat::Color ink{34, 119, 221};
    int lines = 0;
    bool inLine = false;
    for (int y = 146; y < 207; ++y) {
        bool inked = false;
        for (int x = 3; x < 54 && !inked; ++x)
            inked = frame.ColorAt(x, y) == ink;
        lines += inked && !inLine;
        inLine = inked;
    }
    return lines;
}

TEST_F(ReducedOnlineRunTest, DownloadBoardPagesByKeysAndTheSuggestionsWithTheirDates)
{
    StartDouble();
    // The board is tab 0; Down from the tabs gives its menu the focus, each Down the next page.
    const ReaderRun run = RunReduced(
        "waitmsg 0x3003 30000;wait 100;key press Down;state p5;key press Down;wait 10;state p2;key press Down;"
        "wait 10;state p3;key press Down;wait 10;state p4;key press Down;waitmsg 0x3011 30000;wait 10;state p6;"
        "frame suggestions;key press Up;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    struct Page {
        const char* label;
        const char* page;
        const char* row;
        const char* buttons;
    };
    // Nothing is downloaded: the list pages are empty and show no buttons to act on a row.
    const Page pages[] = {{"p5", "5", "0", "-"}, {"p2", "2", "1", "-"}, {"p3", "3", "2", "-"},
                          {"p4", "4", "3", "-"}, {"p6", "6", "4", "-"}, {"back", "4", "3", "-"}};
    for (const Page& p : pages) {
        const std::string state = run.states.at(p.label);
        ExpectFields(state, {{"page", p.page}, {"menurow", p.row}, {"buttons", p.buttons}, {"focus", "7000/7013"}});
    }
    // The suggestions: the double's one book-list record, and its validity from the first
    // date to the second on the status line.
    ExpectFields(run.states.at("p6"), {{"listed", "样例杂志"}, {"statusline", Text(60) + ":__26.5.1__26.6.1|:"}});
    EXPECT_EQ(Field(run.states.at("p4"), "listed"), "-");
    EXPECT_EQ(Field(run.states.at("back"), "statusline"), ":|:") << "the magazine's empty buffers again";
    // The label and each date take a line: three lines, well above the bar.
    EXPECT_EQ(StatusTextLines(Frame("suggestions")), 3);
    EXPECT_EQ(Count(RequestLog(), "0x8117 book list"), 1);
}

// A magazine of nine articles in its first section and one in its second.
std::string NineArticles()
{
    std::string text = "magazine id=5003 design=240x320 catalog=1 title=\"九篇\" text2=\"第一期\"\n"
                       "page id=100 type=content background=jpeg:240x320\npage id=101 type=catalog\n"
                       "column id=1 title=\"要闻\" items=9\ncolumn id=2 title=\"生活\" items=1\n";
    for (int i = 0; i < 10; ++i)
        text += "item column=" + std::to_string(i < 9 ? 1 : 2) + " targets=" + std::to_string(102 + i) +
                " text2=\"文章" + std::to_string(i + 1) + "\"\n";
    for (int id = 102; id <= 111; ++id)
        text += "page id=" + std::to_string(id) + " type=content\n";
    return text;
}

// The rows under the edition bar that hold the focused row's highlight, (first, last);
// (-1, -1) without one.
std::pair<int, int> HighlightRows(const plat::Surface& frame)
{
    std::pair<int, int> rows{-1, -1};
    for (int y = 52; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if (frame.ColorAt(x, y) == plat::Color{132, 188, 255}) {
                rows.first = rows.first < 0 ? y : rows.first;
                rows.second = y;
                break;
            }
    return rows;
}

// F2 on the online board gives the focus back to the cover it was opened from: the next Down
// shows the next cover and leaves the category as it was.
// The service's own sample issue, first in the lists, has its cover fetched and shown on the
// board like every other issue: its cover page carries the picture a cover reply must hold.
TEST_F(ReducedOnlineRunTest, TheSampleIssuesBoardShowsItsCover)
{
    StartDouble();
    const ReaderRun run = RunReduced(kCovers + kOpenBoard + "frame sample-board;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("not seen"), std::string::npos) << run.errors;
    ExpectFields(run.states.at("online"), {{"cover", "1"}});
}

TEST_F(ReducedOnlineRunTest, BackFromTheOnlineBoardTheFocusIsOnTheCoverItWasOn)
{
    StartDouble();
    const ReaderRun run = RunReduced(kCovers + "key press Down;wait 10;state before;" + kOpenBoard +
                                     "key press F2;wait 10;waitmsg 0x3011 30000;wait 10;state back;key press Down;"
                                     "wait 10;state down;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string first = Field(run.states.at("before"), "first");
    ExpectFields(run.states.at("before"), {{"focus", "5001/5505"}, {"category", "0"}});
    ExpectFields(run.states.at("back"), {{"focus", "5001/5505"}, {"category", "0"}, {"first", first}});
    ExpectFields(run.states.at("down"), {{"focus", "5001/5505"}, {"category", "0"}});
    EXPECT_EQ(Field(run.states.at("down"), "first"), std::to_string(std::stoi(first) + 1));
}

// The customisation board on the small screen: walked by keys from the first article of a
// section of nine to the last, back to the sections and up to the edition bar, the focused
// row always stands inside the content frame, above its line and the bottom bar, and the
// soft keys and the clock stand on the bar.
TEST_F(ReducedOnlineRunTest, CustomisationBoardKeepsTheFocusedRowOnTheScreenToTheLastArticle)
{
    mag::Magazine m;
    std::string error;
    ASSERT_TRUE(mag::ParseDescription(NineArticles(), &m, &error)) << error;
    const fs::path file = m_dir.Path() / "nine.hmag";
    const mag::Built built = mag::Build(m);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(built.bytes.data()),
                                                std::streamsize(built.bytes.size()));
    StartDouble({"--magazine", "5003=" + file.string()});
    std::string walk;
    for (int i = 1; i <= 8; ++i)
        walk += "key press Down;wait 10;frame article" + std::to_string(i) + ";";
    // Served after 5001 and 5002: the fourth cover.
    const ReaderRun run = RunReduced(kCovers + "key press Down;key press Down;key press Down;" + kOpenBoard +
                                     "key press Up;key press Enter;waitmsg 0x301A 30000;wait 10;state custom;"
                                     "frame article0;" + walk + "state last;key press Left;wait 10;frame sections;"
                                     "state sections;key press Down;wait 10;frame section2;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("custom"), "custom"), "state2,edition1,sections2,confirm0");
    EXPECT_EQ(Field(run.states.at("sections"), "custom").substr(0, 6), "state1");
    EXPECT_EQ(Field(run.states.at("last"), "customrows").substr(0, 9), "+文章1|") << run.states.at("last");
    constexpr int kFrameLine = 206;
    std::vector<std::string> frames{"sections", "section2"};
    for (int i = 0; i <= 8; ++i)
        frames.push_back("article" + std::to_string(i));
    for (const std::string& name : frames) {
        SCOPED_TRACE(name);
        const plat::Surface frame = Frame(name);
        ASSERT_EQ(frame.Width(), 176);
        const auto [top, bottom] = HighlightRows(frame);
        EXPECT_GT(top, 52) << "a focused row is shown";
        EXPECT_LT(bottom, kFrameLine) << "the focused row stands above the frame's line";
        EXPECT_GE(bottom - top + 1, 12) << "the whole row is shown";
        // The bar's face runs under the clock and between the soft keys.
        EXPECT_NE(frame.ColorAt(60, 213), (plat::Color{255, 255, 255}));
    }
}

// The download action on the charged 5001 sends the charge once the price question is
// accepted. Back pressed at once (the double holds the answer back) leaves nothing: the board
// stays and says it is busy, the answer queues the issue and the board says so. Without the
// delay, back 400 ms after the question still ends with the issue queued.
TEST_F(ReducedOnlineRunTest, SentChargeIsAnsweredBeforeTheBoardCanBeLeft)
{
    m_paid.clear();  // the charge is asked for
    const auto queued = [this] {
        const std::string bytes = ReadAll(m_prog / "10001" / "system" / "LoadList.dat");
        for (size_t at = 0; at + 336 <= bytes.size(); at += 336)
            if (bytes.compare(at, 4, std::string("\x89\x13\0\0", 4)) == 0)  // 5001
                return true;
        return false;
    };
    const std::string ask = kCovers + "key press Down;" + kOpenBoard + "key press Down;key press F1;wait 300;state asked;";
    StartDouble({"--delay", "0x8129=6000"});
    ReaderRun run = RunReduced(ask + "key press F1;key press F2;wait 10;state held;frame charge-held;"
                                     "waitmsg 0x300E 30000;wait 10;state queued;frame charge-queued;"
                                     "key press F2;wait 300;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("asked"), "children"), "198,5899,5575") << run.states.at("asked");
    ExpectFields(run.states.at("held"), {{"children", "198,5899"}, {"charge", "5001"}, {"message", Text(33)}});
    ExpectFields(run.states.at("queued"), {{"charge", "0"}, {"message", Text(28)}});
    EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
    EXPECT_TRUE(queued());
    StopDouble();

    FreshFolder();
    StartDouble();
    run = RunReduced(ask + "key press F1;wait 400;key press F2;waitmsg 0x300E 30000;wait 10;state after;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Back either came after the answer and left, or was held and the board tells the outcome.
    const std::string after = run.states.at("after");
    EXPECT_TRUE(Field(after, "state") == "0" || Field(after, "message") == Text(28)) << after;
    EXPECT_TRUE(queued()) << "the charge's answer was acted on";
    EXPECT_EQ(Count(RequestLog(), "0x8129 magazine flag"), 1) << RequestLog();
}

// A charge beyond the account (balance 1.00, monthly 0.30, against 2.50): the question shows
// the price (and the balances, in the frame), the service refuses, and the board queues nothing
// and shows the refusal over the cover, clear of the price and the title.
TEST_F(ReducedOnlineRunTest, ChargeBeyondTheBalanceIsRefusedAndNothingIsQueued)
{
    m_paid.clear();  // the charge is asked for
    StartDouble({"--balance", "1.00"});
    const ReaderRun run = RunReduced(kCovers + "key press Down;" + kOpenBoard +
                                     "key press Down;key press F1;wait 300;state asked;frame reduced-charge-asked;"
                                     "key press F1;waitmsg 0x301B 30000;wait 10;state refused;frame reduced-charge-refused;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string box = Field(run.states.at("asked"), "box");
    EXPECT_NE(box.find("2.50" + Text(56)), std::string::npos) << box;
    ExpectFields(run.states.at("refused"), {{"charge", "0"}, {"magbusy", "0"}, {"message", Text(29)}});
    EXPECT_EQ(ReadAll(m_prog / "10001" / "system" / "LoadList.dat").find(std::string("\x89\x13\0\0", 4)),
              std::string::npos)
        << "nothing queued";
    EXPECT_EQ(Count(RequestLog(), "magazine=5001 pages"), 0) << RequestLog();
}

}  // namespace
}  // namespace e2e
