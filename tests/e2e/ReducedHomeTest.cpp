// The reduced reader's home screen against the service double: four tabs on 176 x 220, one
// cover with its three lines, items in pages of 7, the option board opened from the menu,
// and the right soft key ending the program.
#include "HomeRunFixture.h"
#include "Settings.h"

#include <sstream>
#include <vector>

namespace e2e {
namespace {

class ReducedHomeTest : public HomeRunFixture {
protected:
    void SetUp() override
    {
        HomeRunFixture::SetUp();
        // The reduced build's own "icon" folder, as its package installs it.
        fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    ReaderRun RunReduced(const std::string& script, int seconds = 15)
    {
        return RunReader(script, seconds, QUILLORA_READER_REDUCED);
    }
};

// Red-striped pixels of the double's first cover in a box of the frame.
int RedPixels(const plat::Surface& frame, int x0, int y0, int x1, int y1)
{
    int red = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) {
            const plat::Color c = frame.ColorAt(x, y);
            red += c.r > 150 && c.g < 130 && c.b < 110;
        }
    return red;
}

TEST_F(ReducedHomeTest, FourTabsOneCoverWithThreeLinesAndTheCoversWrap)
{
    StartDouble();
    const ReaderRun run = RunReduced("key press Right;" + kTab1Ready +
                                     ";state tab1;frame tab1;key press Down;key press Right;state focused;"
                                     "key press Up;state wrapped;frame wrapped;key press Down;state again;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string tab1 = run.states.at("tab1");
    // The strip holds four tabs: no RSS tab, and the list board (5001) below it.
    ExpectFields(tab1, {{"children", "198,7022,5563,5564,1,5001"}, {"tab", "1"}, {"categories", "13"},
                        {"pictures", "样例杂志"}, {"shown", "0"}, {"scroll", "shown(1..6@1)"}});
    EXPECT_EQ(Field(tab1, "details1"), "") << "no detail lists: the board paints the lines";
    EXPECT_EQ(Field(tab1, "status"), "-");
    // The worker repeats the list's phase for the pictures and prices: that second notice
    // ends the busy indicator, and the clock comes back.
    EXPECT_NE(Field(tab1, "busy"), "1") << tab1;
    // Three lines: the issue with its date, the price, the size.
    EXPECT_EQ(Count(Field(tab1, "lines"), "|"), 2) << tab1;
    EXPECT_EQ(Field(tab1, "lines").rfind("第12期(2026.05)|", 0), 0u) << tab1;

    const plat::Surface frame = Frame("tab1");
    ASSERT_EQ(frame.Width(), 176);
    ASSERT_EQ(frame.Height(), 220);
    // The cover (60 x 80 at (72, 3) of the board at (3, 36)) is the double's striped picture.
    EXPECT_GT(RedPixels(frame, 80, 45, 130, 115), 50 * 70 / 8);
    // The three lines are dark text below it, at (72, 147), (72, 165) and (72, 183).
    for (int y : {147, 165, 183}) {
        int dark = 0;
        for (int x = 72; x < 150; ++x)
            for (int dy = 0; dy < 14; ++dy) {
                const plat::Color c = frame.ColorAt(x, y + dy);
                dark += c.r < 90 && c.g < 90 && c.b < 90;
            }
        EXPECT_GT(dark, 20) << "line at y " << y;
    }
    // The focused tab 1 (button at x 52) covers the normal tab under it whole: its last
    // columns are the focused face, not a strip of the normal one.
    EXPECT_EQ(Field(tab1, "focus"), "1/4002");
    for (int x : {84, 85})
        EXPECT_EQ(frame.ColorAt(x, 20), frame.ColorAt(52, 20)) << "column " << x;
    // The active tab's mark (skin 104) stands under tab 1 once the content has the focus.
    EXPECT_EQ(Field(run.states.at("focused"), "focus"), "5001/5505");

    // Up on the first cover shows the last one and sets the bar to it; Down there the first.
    ExpectFields(run.states.at("wrapped"), {{"shown", "5"}, {"scroll", "shown(1..6@6)"}, {"focus", "5001/5505"}});
    ExpectFields(run.states.at("again"), {{"shown", "0"}, {"scroll", "shown(1..6@1)"}});
}

TEST_F(ReducedHomeTest, ItemsPageBySeven)
{
    StartDouble();
    std::string downs;
    for (int i = 0; i < 7; ++i)
        downs += "key press Down;";
    const ReaderRun run = RunReduced("key press Right;" + kTab1Ready +
                                     ";key press Down;key press Down;state category;frame items;key press Right;" +
                                     downs + "state page2;frame page2;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string category = run.states.at("category");
    // Forty entries of which the record keeps 32: five pages of seven.
    ExpectFields(category, {{"category", "1"}, {"items", "32"}, {"scroll", "shown(1..5@1)"}});
    EXPECT_EQ(Field(category, "pictures").rfind("(hidden)", 0), 0u);
    ExpectFields(run.states.at("page2"), {{"item", "7"}, {"page", "2"}, {"scroll", "shown(1..5@2)"}});
    const plat::Surface frame = Frame("items");
    EXPECT_EQ(frame.Width(), 176);
}

// The option board from the menu by keys: the connection type changed on the settings form
// and saved into "mainini.dat", then the account topic with its eight lines.
TEST_F(ReducedHomeTest, OptionBoardSavesTheConnectionTypeAndShowsTheAccountLines)
{
    const fs::path settingsFile = m_prog / "system" / "mainini.dat";
    StartDouble();
    // Menu item 0 is the option board; Right leaves the topics for the first option, Down
    // twice reaches the connection type, Enter turns it, the left soft key saves.
    const ReaderRun run = RunReduced(
        "waitmsg 0x3003 30000;state home;key press F1;key press Enter;wait 10;state open;frame options176;"
        "key press Right;key press Down;key press Down;state last;key press Enter;state changed;"
        "key press F1;wait 10;state saved;key press Down;waitmsg 0x3017 30000;wait 10;state account;"
        "frame options176-account;key press F2;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto form = [](const std::string& line) {
        const size_t at = line.find("| form ");
        return at == std::string::npos ? std::string() : line.substr(at + 2);
    };

    const std::string open = run.states.at("open");
    ExpectFields(open, {{"children", "198,5101"}, {"focus", "5101/5269"}});
    EXPECT_EQ(Field(form(open), "topic"), "0");
    const std::string before = Field(form(open), "options");
    ASSERT_EQ(Count(before, ","), 2) << "three options: " << open;
    EXPECT_EQ(Field(run.states.at("last"), "focus"), "5101/5623");
    const std::string turned = before.substr(0, before.rfind(',') + 1) + (before.back() == '0' ? "1" : "0");
    ExpectFields(form(run.states.at("changed")), {{"options", turned}, {"changed", "1"}, {"leftsoft", "1"}});
    ExpectFields(form(run.states.at("saved")), {{"changed", "0"}, {"leftsoft", "0"}});
    EXPECT_EQ(Field(run.states.at("saved"), "focus"), "5101/5269") << "saving gives the topics the focus";

    // The file on disk holds the new connection type: state 0 is the WAP network (1), state 1
    // the Internet network (2).
    const std::string bytes = ReadAll(settingsFile);
    ASSERT_EQ(bytes.size(), size_t(Settings::kSize));
    Settings stored;
    stored.Read(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(stored.connectionType, turned.back() == '0' ? Settings::kConnectionWap : Settings::kConnectionInternet);

    // The account topic: eight rows, the double's account data among them.
    const std::string account = form(run.states.at("account"));
    EXPECT_EQ(Field(account, "topic"), "1");
    EXPECT_EQ(Field(account, "options"), "-,-,-") << "the settings form is hidden";
    const std::string rows = account.substr(account.find(" account=") + 9);
    std::vector<std::string> lines;
    std::istringstream parts(rows);
    for (std::string line; std::getline(parts, line, '|');)
        lines.push_back(line);
    if (!rows.empty() && rows.back() == '|')
        lines.push_back("");
    ASSERT_EQ(lines.size(), 8u) << account;
    const std::vector<std::string> values{"样例读者", "10001", "20.00", "0.30", "2027", "0", "", "0M(0K)"};
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NE(lines[i].find(values[i]), std::string::npos) << i << ": " << lines[i];
    // The rows are drawn in the list right of the topics (48, 31).
    const plat::Surface frame = Frame("options176-account");
    int dark = 0;
    for (int x = 50; x < 168; ++x)
        for (int y = 33; y < 190; ++y) {
            const plat::Color c = frame.ColorAt(x, y);
            dark += c.r < 90 && c.g < 90 && c.b < 90;
        }
    EXPECT_GT(dark, 8 * 40) << "eight rows of text";
    // Every row ends inside the 120-pixel list, the fifth (the package's end date) too.
    int32_t rightmost = -1;
    for (int x = 50; x < 176; ++x)
        for (int y = 33; y < 190; ++y) {
            const plat::Color c = frame.ColorAt(x, y);
            if (c.r < 90 && c.g < 90 && c.b < 90)
                rightmost = x;
        }
    EXPECT_LT(rightmost, 48 + 120 - 3) << "no row is cut at the list's edge";

    // The right soft key goes back home.
    EXPECT_EQ(Field(run.states.at("back"), "children"), Field(run.states.at("home"), "children"));
}

// The double's fourth magazine (无图周刊) has no cover: its place shows the placeholder over
// the title, with the focus on it, as the other builds show it; and back from its online board
// the list shows that magazine again, not the first.
TEST_F(ReducedHomeTest, AMagazineWithoutACoverShowsThePlaceholderAndKeepsItsPlace)
{
    StartDouble();
    const ReaderRun run = RunReduced("key press Right;" + kTab1Ready +
                                     ";key press Down;key press Right;key press Down;key press Down;key press Down;"
                                     "wait 50;state nocover;frame nocover;key press Enter;waitmsg 0x3014 30000;"
                                     "wait 300;state online;key press F2;wait 500;state back;frame nocover-back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string nocover = run.states.at("nocover");
    ExpectFields(nocover, {{"shown", "3"}, {"pictures", "无图周刊"}, {"focus", "5001/5505"}});
    EXPECT_EQ(Field(run.states.at("online"), "children"), "198,5899");
    ExpectFields(run.states.at("back"), {{"shown", "3"}, {"pictures", "无图周刊"}});

    // The placeholder (60 x 80 at (72, 3) of the board at (3, 36)) is drawn where the cover
    // would stand: the column is no longer the board's plain background.
    for (const char* name : {"nocover", "nocover-back"}) {
        const plat::Surface frame = Frame(name);
        const plat::Color background = frame.ColorAt(145, 60);
        int drawn = 0;
        for (int y = 42; y < 119; ++y)
            for (int x = 78; x < 134; ++x)
                drawn += !(frame.ColorAt(x, y) == background);
        EXPECT_GT(drawn, 56 * 77 / 4) << name;
    }
}

// Left on the first tab wraps to the strip's last tab, the third list (there is no RSS tab
// in this build); Right there wraps back to the download board.
TEST_F(ReducedHomeTest, EdgeTabsWrapWithinTheFourTabs)
{
    StartDouble();
    const ReaderRun run = RunReduced("waitmsg 0x3003 30000;state home;key press Left;wait 100;state last;frame last;"
                                     "key press Right;wait 100;state first;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("home"), "tab"), "0");
    const std::string last = run.states.at("last");
    ExpectFields(last, {{"tab", "3"}, {"activetab", "3"}, {"children", "198,7022,5563,5564,1,5001"}, {"mode", "3"}});
    ExpectFields(run.states.at("first"), {{"tab", "0"}, {"children", "198,7022,5563,5564,1,7000"}});
    // The menu bar is still painted under the list.
    const plat::Surface frame = Frame("last");
    EXPECT_NE(frame.ColorAt(130, 214), (plat::Color{255, 255, 255}));
}

TEST_F(ReducedHomeTest, RightSoftKeyEndsTheProgramAtOnce)
{
    StartDouble();
    const ReaderRun run = RunReduced("state home;key press F2;wait 3000;state never;quit", 10);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.states.count("home"), 1u);
    // No question first: the program is gone before the next step.
    EXPECT_EQ(run.states.count("never"), 0u);
}

}  // namespace
}  // namespace e2e
