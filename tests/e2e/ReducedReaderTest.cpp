// The built reduced reader (176 x 220) with its own "icon" folder: the settings its first
// run leaves on disk, its own frame around the screens, and a magazine page in the 3:4
// picture box beside the near-white strip.
#include "HomeRunFixture.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace e2e;

const plat::Color kStrip{204, 236, 251};  // the frame's light strips
const plat::Color kLine{36, 60, 113};      // its outline
const plat::Color kPageStrip{254, 254, 254};

class ReducedReaderTest : public HomeRunFixture {
protected:
    void SetUp() override
    {
        HomeRunFixture::SetUp();
        // The reduced reader's program folder carries the reduced build's "icon" folder.
        for (const char* sheet : {"StdCtrUI.png", "StdCtrUI-mask.png"})
            fs::remove(m_prog / "icon" / sheet);
        fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The side strips and outlines; the (full builds') account page paints its own
    // backdrop over the top and bottom of the frame.
    static void ExpectFrame(const plat::Surface& s)
    {
        ASSERT_EQ(s.Width(), 176);
        ASSERT_EQ(s.Height(), 220);
        for (int y = 10; y < 200; y += 10) {
            EXPECT_EQ(s.ColorAt(0, y), kStrip) << y;
            EXPECT_EQ(s.ColorAt(1, y), kStrip) << y;
            EXPECT_EQ(s.ColorAt(2, y), kLine) << y;
            EXPECT_EQ(s.ColorAt(175, y), kStrip) << y;
        }
        // The right outline, except where the (wider) account page's text runs over it.
        int right = 0;
        for (int y = 7; y < 207; ++y)
            right += s.ColorAt(173, y) == kLine;
        EXPECT_GE(right, 170);
    }
};

// The first run's settings, saved by the worker's idle step after the login, read back
// from "mainini.dat": version 257, registration word 258, the Internet connection.
TEST_F(ReducedReaderTest, FirstRunLeavesTheReducedBuildsValuesOnDisk)
{
    StartDouble();
    const ReaderRun run = RunReader("waitmsg 0x3003 30000;state login;wait 3000;frame home;quit", 25, QUILLORA_READER_REDUCED);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.states.count("login"), 1u) << run.errors;
    EXPECT_EQ(Field(run.states.at("login"), "screen"), "main") << run.states.at("login");
    const std::string bytes = ReadAll(m_prog / "system" / "mainini.dat");
    ASSERT_EQ(bytes.size(), size_t(Settings::kSize));
    Settings stored;
    stored.Read(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(stored.installedVersion, 257);
    EXPECT_EQ(stored.clientWord, 258);
    EXPECT_EQ(stored.connectionType, Settings::kConnectionInternet);
    EXPECT_EQ(stored.storageChoice, Settings::kStorageCard);
    EXPECT_EQ(stored.screenClass, 1);
    EXPECT_EQ(Frame("home").Width(), 176);
}

// Without an account the account screen comes up inside the small screen's own frame.
TEST_F(ReducedReaderTest, AccountScreenIsDrawnInTheSmallFrame)
{
    fs::remove(m_prog / "login" / "login.dat");
    const ReaderRun run = RunReader("state account;frame account;quit", 15, QUILLORA_READER_REDUCED);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("account"), "screen"), "account");
    ExpectFrame(Frame("account"));
}

// A magazine named on the command line opens (an account is stored); its first page's
// picture fills the 165 x 220 box and the column beside it is the near-white strip.
TEST_F(ReducedReaderTest, PageIsDrawnInThePictureBoxBesideTheStrip)
{
    std::vector<std::string> settings = HeadlessSettings("state viewer;frame page;quit");
    settings.push_back("QUILLORA_ENDPOINTS=127.0.8.2:8082=127.0.0.1:9,service.quillora.invalid:8082=127.0.0.1:9");
    const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";
    const fs::path out = m_dir.Path() / "reduced.out";
    {
        ReaderProcess reader(settings, {sample}, QUILLORA_READER_REDUCED, out.string());
        ASSERT_TRUE(reader.Started());
        ASSERT_EQ(reader.Wait(120), 0) << ReadAll(out.string() + ".err");
    }
    EXPECT_NE(ReadAll(out).find("screen=viewer"), std::string::npos) << ReadAll(out);
    const plat::Surface s = Frame("page");
    ASSERT_EQ(s.Width(), 176);
    ASSERT_EQ(s.Height(), 220);
    // The strip {165, 0, 11, 220}, where no viewer button lies over it.
    int strip = 0, rows = 0;
    for (int y = 20; y < 195; ++y, ++rows)
        for (int x = 165; x < 176; ++x)
            strip += s.ColorAt(x, y) == kPageStrip;
    EXPECT_EQ(strip, rows * 11);
    // The picture reaches the box's last column and no further.
    int picture = 0;
    for (int y = 20; y < 195; ++y)
        picture += s.ColorAt(164, y) != kPageStrip;
    EXPECT_EQ(picture, 175);
}

}  // namespace
