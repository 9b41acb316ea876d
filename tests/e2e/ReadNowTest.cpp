// Read now from the online magazine board of the built Pocket PC reader, against the service
// double program: the reading download opens the viewer on an issue still arriving, a page
// missing on the device is asked for when the reader turns to it, a bookmark lands on the
// issue's download record, and the viewer goes back to the home screen.
#include "ClientLists.h"
#include "DataFolders.h"
#include "HomeRunFixture.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace e2e;

class ReadNowTest : public HomeRunFixture {
protected:
    // The device's download record of the magazine, as the reader left it.
    int DownloadRecord(uint32_t magazineId, LoadListRecord* out)
    {
        plat::SetProgramFolder(m_prog.string());
        DataFolders::Instance().SetUserId(10001);
        int found = KVDownloadList::Load() && KVDownloadList::CopyRecord(magazineId, out);
        LockedPtrList& list = ClientLists::Downloads();
        while (list.GetCount())
            std::free(list.Detach(0));
        DataFolders::ResetForTests();
        plat::SetProgramFolder("");
        return found;
    }
};

// The partial issue (5002) holds pages 1, 2 and 5; the double never has 3 and 4. Read now
// starts the reading download (started, then its arrival notes: the first page's at once and
// the last one's at the end at least, the rest thinned out) and opens the viewer
// on the first page, which asks for what is still missing once more. Turning from page 2 to
// the missing page 3 asks for it again (a reading download of its own) and, with nothing
// there yet, shows the next page that is.
TEST_F(ReadNowTest, ReadNowFetchesAMissingPageKeepsABookmarkAndGoesHome)
{
    StartDouble();
    const std::string started = "waitmsg 0x3008 30000";
    const ReaderRun run = RunReader(
        "key press Right;" + kTab1Ready +
        ";key press Down;key press Right;key press Down;key press Down;key press Enter;"
        "waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;state online;"
        // Read now (the tree's cursor stands on it): the board's download, then the viewer's.
        "key press F1;" + started + ";waitstate worker=idle 30000;wait 300;state opened;frame viewer;"
        "key press Right;wait 300;state page2;"
        "key press Right;" + started + ";waitstate worker=idle 30000;wait 300;state turned;frame turned;"
        // The viewer menu's bookmark entry (two above its first), its add entry, OK.
        "key press F1;key press Up;key press Up;key press Right;wait 300;key press F1;wait 300;frame addmark;"
        "key press F1;wait 300;state marked;"
        "key press F2;wait 300;state home;frame home;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("not seen"), std::string::npos) << run.errors;

    EXPECT_EQ(Field(run.states.at("online"), "magid"), "5002");
    const std::string opened = run.states.at("opened");
    ExpectFields(opened, {{"screen", "viewer"}, {"children", "3001"}, {"magazine", "5002"}, {"page", "0"}});
    EXPECT_EQ(Field(run.states.at("page2"), "page"), "1");
    EXPECT_EQ(Field(run.states.at("turned"), "page"), "4") << "pages 3 and 4 are not there: page 5 is next";
    EXPECT_EQ(Field(run.states.at("marked"), "screen"), "viewer");

    // Reading started the home screen over: it comes back on the downloads tab, where the
    // issue now is.
    const std::string home = run.states.at("home");
    ExpectFields(home, {{"screen", "main"}, {"state", "0"}, {"children", "198,7022,5563,5564,1,7000"}});

    // Pages 3 and 4 are asked for by the board's download, by the viewer's on opening and
    // once more by the turn (whose start the script waited for); pages 2 and 5 arrived the
    // first time. Where the viewer opens while the board's download still runs (a busy
    // machine), its request is that running one and asks nothing of its own.
    const std::string log = RequestLog();
    EXPECT_EQ(Count(log, "0x8207 pages magazine=5002 pages=2\n"), 1) << log;
    EXPECT_EQ(Count(log, "0x8207 pages magazine=5002 pages=5\n"), 1) << log;
    for (const char* missing : {"0x8207 pages magazine=5002 pages=3\n", "0x8207 pages magazine=5002 pages=4\n"}) {
        EXPECT_GE(Count(log, missing), 2) << log;
        EXPECT_LE(Count(log, missing), 3) << log;
    }

    // The bookmark is kept on the download record, with the page it was set on.
    LoadListRecord record;
    ASSERT_TRUE(DownloadRecord(5002, &record));
    EXPECT_EQ(record.bookmarkCount, 1);
    EXPECT_EQ(record.bookmarkPages[0], 4);
    EXPECT_FALSE(record.complete);
}

// The magazine file of an issue in the program folder's "mag" folder ("" when none).
fs::path MagazineFile(const fs::path& program)
{
    for (const auto& entry : fs::recursive_directory_iterator(program))
        if (entry.path().extension() == ".hmag")
            return entry.path();
    return {};
}

// A complete issue whose file was damaged afterwards (its page table overwritten, or the file
// emptied) is read again: read now fetches its pages anew, the viewer opens on its first page
// and the file comes out as the clean download made it.
TEST_F(ReadNowTest, DamagedCompleteMagazineIsFetchedAgainAndRead)
{
    StartDouble();
    // Into tab 1's covers, onto the second, read now, until the issue is complete.
    const std::string readNow = "key press Right;" + kTab1Ready +
                                ";key press Down;key press Right;key press Down;key press Enter;"
                                "waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;key press F1;"
                                "waitmsg 0x300C 30000;wait 300;";
    const ReaderRun clean = RunReader(readNow + "state read;frame read;quit", 40);
    ASSERT_EQ(clean.status, 0) << clean.errors;
    ExpectFields(clean.states.at("read"), {{"screen", "viewer"}, {"magazine", "5001"}, {"page", "0"}});
    const plat::Surface coverFrame = Frame("read");
    const fs::path file = MagazineFile(m_prog);
    ASSERT_FALSE(file.empty());
    const std::string cleanBytes = ReadAll(file);
    LoadListRecord record;
    ASSERT_TRUE(DownloadRecord(5001, &record));
    ASSERT_TRUE(record.complete);

    const struct {
        const char* what;
        std::string bytes;
    } damages[] = {
        {"page table overwritten", cleanBytes.substr(0, 56) + std::string(cleanBytes.size() > 200 ? 144 : 0, '\xAB') +
                                       cleanBytes.substr(std::min<size_t>(cleanBytes.size(), 200))},
        {"emptied", ""},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.bytes;
        // The home screen's saved rows go, so that the same keys lead to the same issue, and
        // the fetched lists and pictures, so that the script's waits for their arrival are met.
        for (const auto& entry : fs::recursive_directory_iterator(m_prog))
            if (entry.path().filename() == "mainini.dat")
                fs::remove(entry.path());
        ForgetFetched();
        const ReaderRun run = RunReader(readNow + "state again;frame again;quit", 40);
        ASSERT_EQ(run.status, 0) << run.errors;
        ExpectFields(run.states.at("again"), {{"screen", "viewer"}, {"magazine", "5001"}, {"page", "0"}});
        // The cover as the clean download showed it (the clock strip at the top aside).
        const plat::Surface again = Frame("again");
        ASSERT_EQ(again.Width(), coverFrame.Width());
        int differing = 0;
        for (int y = 40; y < again.Height(); ++y)
            for (int x = 0; x < again.Width(); ++x)
                differing += again.PixelAt(x, y) != coverFrame.PixelAt(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(ReadAll(file) == cleanBytes) << ReadAll(file).size() << " bytes against " << cleanBytes.size();
        ASSERT_TRUE(DownloadRecord(5001, &record));
        EXPECT_TRUE(record.complete);
    }
}

// A magazine opened by its path and closed on its third page leaves no page waited for: read
// now of the sample issue afterwards opens on its cover and stays there while its pages
// arrive, rather than jumping to the third page when that one comes in.
TEST_F(ReadNowTest, ReadNowAfterAnotherMagazineWasClosedOpensOnTheCoverAndStaysThere)
{
    StartDouble();
    const std::string samples = QUILLORA_SAMPLE_MAGAZINES;
    const ReaderRun run = RunReader(
        "waitstate screen=viewer 30000;wait 300;key press Right;wait 300;key press Right;wait 300;state before;"
        "key press F2;waitstate screen=main 30000;key press Right;" + kTab1Ready +
            ";key press Down;key press Right;key press Enter;waitmsg 0x3014 30000;wait 10;"
            "key press F1;waitmsg 0x3008 30000;waitstate worker=idle 30000;wait 300;state read;quit",
        kBusyMachineSeconds, QUILLORA_READER, {samples + "/autumn.hmag"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("not seen"), std::string::npos) << run.errors;
    ExpectFields(run.states.at("before"), {{"magazine", "5003"}, {"page", "2"}});
    ExpectFields(run.states.at("read"), {{"screen", "viewer"}, {"magazine", "9001"}, {"page", "0"}});
}

}  // namespace
