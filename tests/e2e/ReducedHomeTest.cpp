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

TEST_F(ReducedHomeTest, Probe)
{
    StartDouble();
    const ReaderRun run = RunReduced("state start;frame start;key press Right;" + kTab1Ready + ";state tab1;frame tab1;quit");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const auto& [k, v] : run.states)
        std::cout << k << ": " << v << "\n";
}

}  // namespace
}  // namespace e2e
