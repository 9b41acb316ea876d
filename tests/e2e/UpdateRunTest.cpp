// The updater and the reader taking turns on one program folder, as the phone runs them:
// the reader fetches a package, the updater closes it, applies the package (or sets aside
// one it cannot unpack) and starts the reader again.
#include "HomeRunFixture.h"

#include "UpdatePackageBuilder.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr const char* kVersion = "700";
// Keeps a reader running until the updater closes it (bounded, so that a failed test
// leaves nothing behind for long).
constexpr const char* kStayUp = "waitmsg 0x7FF0 60000;quit";

class UpdateRunTest : public HomeRunFixture {
protected:
    void SetUp() override
    {
        HomeRunFixture::SetUp();
        // The reader as the updater finds it in the program folder. The script comes from
        // a variable of its own so that the updater, whose window would run it too, does
        // not; each run of the reader that ends is noted.
        std::ofstream(m_prog / "Quillora.exe")
            << "#!/bin/sh\nQUILLORA_SCRIPT=\"$TEST_READER_SCRIPT\" \"" << QUILLORA_READER << "\"\necho $? >> \""
            << Runs().string() << "\"\n";
        fs::permissions(m_prog / "Quillora.exe", fs::perms::owner_all, fs::perm_options::replace);
    }

    fs::path Runs() const { return m_dir.Path() / "reader-runs.log"; }

    // The runs of the reader that have ended so far.
    int EndedRuns() const { return Count(ReadAll(Runs()), "\n"); }

    bool WaitForEndedRuns(int n, int seconds) const
    {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (EndedRuns() < n && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return EndedRuns() >= n;
    }

    // The settings record's update-ready byte as the reader saved it (-1 without a record).
    int SavedUpdateReady() const
    {
        const std::string bytes = ReadAll(m_prog / "system" / "mainini.dat");
        constexpr size_t kUpdateReady = 50;
        return bytes.size() > kUpdateReady ? uint8_t(bytes[kUpdateReady]) : -1;
    }

    std::vector<std::string> RunEnv(const std::string& readerScript) const
    {
        std::vector<std::string> settings = RunSettings("");
        settings.insert(settings.end(), {"TEST_READER_SCRIPT=" + readerScript, "QUILLORA_MSGBOX=",
                                         std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS});
        return settings;
    }

    // Runs the updater until it ends; the reader it starts runs readerScript.
    int RunUpdater(const std::string& readerScript)
    {
        ReaderProcess updater(RunEnv(readerScript), {}, QUILLORA_UPDATER, (m_dir.Path() / "updater.out").string());
        return updater.Wait(60);
    }

    std::string UpdaterErrors() const { return ReadAll(m_dir.Path() / "updater.out.err"); }

    fs::path Package(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const fs::path path = m_dir.Path() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
};

// A package the updater cannot unpack is set aside; the next start of the reader fetches a
// whole package again, and the updater's next run applies that one.
TEST_F(UpdateRunTest, APackageThatFailsToUnpackIsFetchedAgainAndThenApplied)
{
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u".\\", u"news.txt", {'v', '2'});
    std::vector<uint8_t> good;
    ASSERT_TRUE(builder.BuildPackage(good));
    const fs::path bad = Package("bad.pkg", updatepkg::damage::BadProperties(good));

    // The reader fetches the damaged package and marks it ready.
    StartDouble({"--update", std::string(kVersion) + "=" + bad.string()});
    ReaderProcess first(RunEnv(kStayUp), {}, (m_prog / "Quillora.exe").string(),
                        (m_dir.Path() / "reader1.out").string());
    ASSERT_TRUE(WaitForFile(m_prog / "install" / "update.pkg", 60)) << ReadAll(m_dir.Path() / "reader1.out.err");
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (SavedUpdateReady() != 1 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(1, SavedUpdateReady());

    // Now the service has a sound package. The updater closes the reader, fails to unpack,
    // sets the package aside and starts the reader again.
    StopDouble();
    StartDouble({"--update", std::string(kVersion) + "=" + Package("good.pkg", good).string()});
    ASSERT_EQ(0, RunUpdater(kStayUp)) << UpdaterErrors();
    EXPECT_NE(UpdaterErrors().find("解压数据失败！"), std::string::npos) << UpdaterErrors();
    ASSERT_TRUE(WaitForEndedRuns(1, 30));
    EXPECT_EQ(0, first.Wait(10));
    EXPECT_FALSE(fs::exists(m_prog / "news.txt"));

    // The reader it started fetches the whole package, from its first byte.
    ASSERT_TRUE(WaitForFile(m_prog / "install" / "update.pkg", 60)) << ReadAll(m_dir.Path() / "updater.out.err");
    EXPECT_FALSE(fs::exists(m_prog / "install" / "update.pkg.bad"));
    const std::string fetched = ReadAll(m_prog / "install" / "update.pkg");
    EXPECT_EQ(std::string(good.begin(), good.end()), fetched);

    // The updater's next run closes that reader, applies the package and starts the reader.
    ASSERT_EQ(0, RunUpdater("quit")) << UpdaterErrors();
    ASSERT_TRUE(WaitForEndedRuns(3, 60));
    EXPECT_EQ("v2", ReadAll(m_prog / "news.txt"));
    EXPECT_FALSE(fs::exists(m_prog / "install" / "update.pkg"));
    EXPECT_FALSE(fs::exists(m_prog / "install" / "update.pkg.bad"));
    EXPECT_EQ("0\n0\n0\n", ReadAll(Runs())) << "every reader run ended by itself or when asked";
    // The sound package was asked for once, in one chunk; the reader after the update asked
    // for none.
    const std::string log = RequestLog();
    EXPECT_EQ(1, Count(log, "0x8115")) << log;
}

}  // namespace
}  // namespace e2e
