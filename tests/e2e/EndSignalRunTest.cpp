// The signals that end a reader from outside (the terminal closed, an interrupt, a
// termination) take the road of its quit: a magazine open at a page in the viewer of the
// headless reader, the signal, and the next start finds the reading place kept.
#include "HomeRunFixture.h"
#include "PrivateSettings.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace e2e;

struct EndSignal {
    const char* name;
    int signal;
};

class EndSignalRunTest : public HomeRunFixture, public ::testing::WithParamInterface<EndSignal> {
protected:
    bool WaitForState(const fs::path& out, const std::string& label)
    {
        const auto until = Clock::now() + std::chrono::seconds(kBusyMachineSeconds);
        while (Clock::now() < until) {
            if (ReadAll(out).find("state " + label + ":") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    PrivateSettings Kept() const
    {
        std::ifstream in(m_prog / "10001" / "system" / "privateini.dat", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        PrivateSettings kept;
        if (bytes.size() == PrivateSettings::kSize)
            kept.Read(bytes.data());
        return kept;
    }
};

TEST_P(EndSignalRunTest, TheSignalEndsTheReaderWithTheReadingPlaceKept)
{
    const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";
    // Two pages on, then the reader waits for nothing that comes.
    const std::string script =
        "wait 500;key press right;wait 300;key press right;wait 300;state turned;waitmsg 0x7ff0 600000;quit";
    const fs::path out = m_dir.Path() / "reader.out";
    ReaderProcess reader(RunSettings(script), {sample}, QUILLORA_READER, out.string());
    ASSERT_TRUE(reader.Started());
    ASSERT_TRUE(WaitForState(out, "turned")) << ReadAll(out.string() + ".err");
    const std::string turned = ReadAll(out);
    ASSERT_NE(turned.find(" page=2"), std::string::npos) << turned;
    ASSERT_TRUE(reader.Signal(GetParam().signal));
    EXPECT_EQ(reader.Wait(kBusyMachineSeconds), 0) << ReadAll(out.string() + ".err");
    const PrivateSettings kept = Kept();
    EXPECT_EQ(kept.lastMagazineId, 5001u);
    EXPECT_EQ(kept.lastPageIndex, 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalRunTest,
                         ::testing::Values(EndSignal{"HangUp", SIGHUP}, EndSignal{"Terminate", SIGTERM},
                                           EndSignal{"Interrupt", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
