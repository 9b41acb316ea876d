// The reduced reader's home screen against the service double: four tabs on 176 x 220, one
// cover with its three lines, items in pages of 7, and the right soft key ending the program.
#include "HomeRunFixture.h"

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
