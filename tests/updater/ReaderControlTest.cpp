/*
 * Tests the reader-control functions against FakeHost: closing every open reader window before an
 * update, taking the window title from "update.txt", and starting the reader from the program
 * folder. CloseRunningReader looks for windows only when "install/update.pkg" exists, and returns
 * 0 to skip the update when a window will not go away.
 */
#include <gtest/gtest.h>

#include "ReaderControl.h"
#include "TempDir.h"
#include "UpdateJob.h"
#include "UpdaterTexts.h"
#include "UpdateWindow.h"
#include "UpdaterHost.h"

namespace {

// Reader windows that close when asked (unless told otherwise), and a record of starts
// and message boxes.
class FakeHost : public renovix::UpdaterHost {
public:
    // Number of reader windows still open; each successful DestroyWindow lowers it by one.
    int windows = 0;
    bool refuseClose = false;
    // Makes FindWindowByTitle succeed forever, whatever the count.
    bool endless = false;
    bool startFails = false;
    std::vector<std::u16string> searched;
    std::vector<std::filesystem::path> started;
    std::vector<std::u16string> boxes;

    renovix::WindowHandle FindWindowByTitle(const std::u16string& title) override
    {
        searched.push_back(title);
        // The host itself serves as the window handle; a null handle means no reader window is
        // left.
        return windows > 0 || endless ? this : nullptr;
    }
    bool DestroyWindow(renovix::WindowHandle) override
    {
        if (refuseClose)
            return false;
        --windows;
        return true;
    }
    bool StartProgram(const std::filesystem::path& program) override
    {
        started.push_back(program);
        return !startFails;
    }
    int ShowMessageBox(renovix::WindowHandle, uint32_t style, const std::u16string& text,
                       const std::u16string& caption) override
    {
        // Every box must use the error icon and an empty caption.
        EXPECT_EQ(style, uint32_t(renovix::kIconError));
        EXPECT_TRUE(caption.empty());
        boxes.push_back(text);
        return renovix::kAnswerOk;
    }
};

class ReaderControlTest : public ::testing::Test {
protected:
    ReaderControlTest() : m_job(m_dir.Path()) {}
    TempDir m_dir;
    renovix::UpdateJob m_job;
    FakeHost m_host;
    renovix::UpdateInfo m_info{u"Reader", u"Reader.exe"};
};

TEST_F(ReaderControlTest, WithoutAPackageClosesNothing)
{
    m_host.windows = 1;
    EXPECT_EQ(renovix::CloseRunningReader(m_job, m_host, m_info), 0);
    EXPECT_TRUE(m_job.NoPackage());
    EXPECT_TRUE(m_host.searched.empty());
}

TEST_F(ReaderControlTest, ClosesEveryReaderWindow)
{
    m_dir.WriteText("install/update.pkg", "x");
    m_host.windows = 3;
    EXPECT_EQ(renovix::CloseRunningReader(m_job, m_host, m_info), 1);
    EXPECT_EQ(m_host.windows, 0);
    // Three windows need four searches: three find a window to close and the fourth finds none.
    EXPECT_EQ(m_host.searched, std::vector<std::u16string>(4, u"Reader"));
    EXPECT_FALSE(m_job.NoPackage());
}

// The title looked for is the first word of "update.txt", else the product name.
TEST_F(ReaderControlTest, TheReaderWindowTitleComesFromTheUpdateText)
{
    // Without "update.txt" the title falls back to the default text.
    EXPECT_EQ(renovix::GetReaderWindowTitle(renovix::ReadUpdateInfo(m_dir.Path())), renovix::texts::kDefaultTitle);
    m_dir.WriteText("update.txt", "Leser Leser.exe");
    const renovix::UpdateInfo info = renovix::ReadUpdateInfo(m_dir.Path());
    EXPECT_EQ(renovix::GetReaderWindowTitle(info), u"Leser");
    m_dir.WriteText("install/update.pkg", "x");
    m_host.windows = 1;
    EXPECT_EQ(renovix::CloseRunningReader(m_job, m_host, info), 1);
    // One window gives two searches: one finds it, the second confirms it is gone.
    EXPECT_EQ(m_host.searched, (std::vector<std::u16string>{u"Leser", u"Leser"}));
}

TEST_F(ReaderControlTest, AWindowThatWillNotCloseOrNeverEndsSkipsTheUpdate)
{
    m_dir.WriteText("install/update.pkg", "x");
    m_host.windows = 1;
    m_host.refuseClose = true;
    EXPECT_EQ(renovix::CloseRunningReader(m_job, m_host, m_info), 0);
    m_host.refuseClose = false;
    m_host.endless = true;
    // With endless, FindWindowByTitle always succeeds even after the window is destroyed, so a 0
    // here means the close loop gives up rather than running forever.
    EXPECT_EQ(renovix::CloseRunningReader(m_job, m_host, m_info), 0);
}

TEST_F(ReaderControlTest, StartsTheReaderFromTheProgramFolder)
{
    EXPECT_EQ(renovix::StartReader(m_job, m_host, m_info), 1);
    EXPECT_EQ(m_host.started, std::vector<std::filesystem::path>{m_dir.Path() / "Reader.exe"});
    EXPECT_TRUE(m_host.boxes.empty());
}

TEST_F(ReaderControlTest, NamesTheProgramThatFailedToStart)
{
    m_host.startFails = true;
    EXPECT_EQ(renovix::StartReader(m_job, m_host, m_info), 0);
    // The message names the program file from the update info.
    EXPECT_EQ(m_host.boxes, std::vector<std::u16string>{u"启动Reader.exe失败!"});
}

}  // namespace
