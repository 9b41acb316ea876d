// Read now that fails, or that is left before it starts, on the three built readers against
// the service double: the service will not open the magazine, the online board says so, and
// back from it the home screen is the one the person left: the tab the strip shows is the
// content shown, something has the focus, and the keys walk it as they do after a plain back.
#include "HomeRunFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace e2e;

struct FailedReader {
    const char* name;
    const char* program;
    bool reduced;
};

// The words of the state line that say which tab and which content board are shown, and
// where the focus is.
const char* const kWhere[] = {"children", "tab", "activetab", "focus", "mode", "category", "row", "first"};

class ReadFailureRunTest : public HomeRunFixture, public ::testing::WithParamInterface<FailedReader> {
protected:
    void SetUp() override
    {
        HomeRunFixture::SetUp();
        if (GetParam().reduced)
            fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // From the home screen into tab 1's covers, onto spring (5001), and its online board.
    static std::string OpenSpring()
    {
        return "key press Right;" + kTab1Ready +
               ";key press Down;key press Right;key press Down;key press Enter;waitmsg 0x3014 30000;wait 10;";
    }

    // Back from the board (and what settle waits for then, and until the worker has answered
    // what the home screen asked for as it came back: a list that comes mid-walk lays its
    // covers out anew), then a walk of the home screen's
    // keys: down the covers, across to the categories, up to the tabs, along to the next tab
    // once its list has come and the worker has done all it was given, and into its content.
    static std::string BackAndWalk(const std::string& f, const std::string& settle = "")
    {
        return "key press F2;waitstate state=0 30000;" + settle + "waitstate worker=idle 30000;wait 300;state back;frame " + f +
               "-back;key press Down;wait 100;state down;key press Left;wait 100;state left;key press Up;wait 100;"
               "state up;frame " + f + "-up;waitstate worker=idle 30000;key press Right;" + kTab1Ready +
               ";waitstate worker=idle 30000;wait 100;state right;"
               "key press Enter;wait 100;state enter;frame " + f + "-enter;quit";
    }

    // Each step of the walk shows the same tab, content and focus as after the plain back.
    static void ExpectSameWalk(const ReaderRun& plain, const ReaderRun& run)
    {
        for (const char* step : {"back", "down", "left", "up", "right", "enter"}) {
            const std::string& want = plain.states.at(step);
            const std::string& got = run.states.at(step);
            for (const char* word : kWhere)
                EXPECT_EQ(Field(got, word), Field(want, word)) << step << " " << word << "\nplain: " << want
                                                               << "\nthis:  " << got;
        }
    }
};

TEST_P(ReadFailureRunTest, BackFromAFailedOrNotYetStartedReadTheTabShownHasTheFocusAndTheKeysWalkAsAfterAPlainBack)
{
    const FailedReader& b = GetParam();
    // Read now is the tree's first action: the left soft key takes it on the full builds,
    // Enter on the reduced one.
    const std::string readNow = b.reduced ? "key press Enter;" : "key press F1;";

    // The plain road: the board opened and left again.
    StartDouble();
    const ReaderRun plain = RunReader(OpenSpring() + BackAndWalk("plain"), kBusyMachineSeconds, b.program);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    StopDouble();
    ForgetFetched();

    // The service fails the magazine's opening, so the reading download fails.
    StartDouble({"--fail", "0x8211"});
    const ReaderRun failed =
        RunReader(OpenSpring() + readNow + "waitmsg 0x3001 30000;wait 300;state failed;frame failed;" +
                      BackAndWalk("failed"),
                  kBusyMachineSeconds, b.program);
    ASSERT_EQ(failed.status, 0) << failed.errors;
    EXPECT_EQ(Field(failed.states.at("failed"), "magbusy"), "0") << failed.states.at("failed");

    const std::string back = failed.states.at("back");
    ExpectFields(back, {{"tab", "1"}, {"activetab", "1"}});
    EXPECT_NE(Field(back, "focus"), "-") << back;
    ExpectSameWalk(plain, failed);
    // The walk does move: up on the tabs, the next tab shown, and Enter into its content.
    ExpectFields(failed.states.at("right"), {{"tab", "2"}, {"activetab", "2"}});
    EXPECT_EQ(Field(failed.states.at("enter"), "focus").rfind("5001/", 0), 0u) << failed.states.at("enter");
    StopDouble();
    ForgetFetched();

    // Read now waits behind the cover the board asked for, and the board is left before the
    // worker takes it: the reading download begins under the home screen already back, which
    // keeps its tab and rows, and stops at its first page there. The walk, once the worker is
    // done, is the plain one.
    StartDouble({"--delay", "0x8217=3000"});
    const ReaderRun early = RunReader(OpenSpring() + readNow + BackAndWalk("early", "waitstate worker=idle 30000;"),
                                      kBusyMachineSeconds, b.program);
    ASSERT_EQ(early.status, 0) << early.errors;
    ExpectSameWalk(plain, early);
}

INSTANTIATE_TEST_SUITE_P(Builds, ReadFailureRunTest,
                         ::testing::Values(FailedReader{"pocketpc", QUILLORA_READER, false},
                                           FailedReader{"smartphone", QUILLORA_READER_SMARTPHONE, false},
                                           FailedReader{"reduced", QUILLORA_READER_REDUCED, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
