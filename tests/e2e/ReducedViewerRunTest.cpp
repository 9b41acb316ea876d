// The built reduced reader opening a downloaded magazine on 176 x 220 and keeping its
// bookmarks by soft keys alone: the add dialog refuses an empty name and stays, a named
// bookmark lands on the magazine's download record, and the delete list takes it off again.
#include "AppController.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "HomeRunFixture.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr uint32_t kUserId = 10001;   // the stored login of the fixture
constexpr uint32_t kSampleId = 5001;  // spring.hmag

class ReducedViewerRunTest : public HomeRunFixture {
protected:
    void SetUp() override
    {
        HomeRunFixture::SetUp();
        fs::copy(QUILLORA_REDUCED_ICON_DATA_DIR, m_prog / "icon",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The user's download list through the reader's own code: with the sample as a
    // complete download (write), or the bookmark count of the sample's record (-1: none).
    int SampleRecord(bool write)
    {
        plat::SetProgramFolder(m_prog.string());
        DataFolders::Instance().SetUserId(kUserId);
        LockedPtrList& list = ClientLists::Downloads();
        int marks = -1;
        if (write) {
            void* memory = std::malloc(sizeof(LoadListRecord));
            auto* record = new (memory) LoadListRecord();
            record->magazineId = kSampleId;
            record->complete = 1;
            list.Append(record);
            marks = KVDownloadList::Save() ? 0 : -1;
        } else if (KVDownloadList::Load()) {
            LoadListRecord record;
            if (KVDownloadList::CopyRecord(kSampleId, &record))
                marks = record.bookmarkCount;
        }
        while (list.GetCount())
            std::free(list.Detach(0));
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::SetProgramFolder("");
        return marks;
    }
};

// Buttons carry their caption in the caption style's blue.
constexpr plat::Color kCaption{0, 82, 169};

int CountColour(const plat::Surface& s, const plat::Rect& r, const plat::Color& colour)
{
    int n = 0;
    for (int32_t y = r.y; y < r.Bottom(); ++y)
        for (int32_t x = r.x; x < r.Right(); ++x)
            n += s.ColorAt(x, y) == colour;
    return n;
}

int CountDark(const plat::Surface& s, const plat::Rect& r)
{
    int n = 0;
    for (int32_t y = r.y; y < r.Bottom(); ++y)
        for (int32_t x = r.x; x < r.Right(); ++x) {
            const plat::Color c = s.ColorAt(x, y);
            n += c.r + c.g + c.b < 3 * 80;
        }
    return n;
}

// The viewer opens on the cover; Right twice reaches page 2. F1 opens the viewer menu on its
// first entry, four rows down stands the bookmark entry, and Right opens the bookmark menu
// (add, delete, then the bookmarks).
const std::string kToPage = "waitmsg 0x3003 30000;wait 300;key press Right;wait 300;key press Right;wait 300;";
const std::string kOpenMarks =
    "key press F1;key press Down;key press Down;key press Down;key press Down;key press Right;wait 300;";
const std::string kToMarks = kToPage + kOpenMarks;
// Where the bookmark menu's third row, the first bookmark, stands: with up to three entries
// the menu's rows start five row heights (24) from the top, and end above the page buttons.
constexpr plat::Rect kFirstMark{84, 170, 76, 18};
// The row of the page buttons, which no bookmark menu reaches.
constexpr plat::Rect kPageButtonRow{0, 202, 176, 18};

TEST_F(ReducedViewerRunTest, ABookmarkIsAddedAndDeletedBySoftKeys)
{
    ASSERT_EQ(SampleRecord(true), 0);
    StartDouble();
    const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";

    // Add: the left soft key on an emptied name keeps the dialog; with a name it stores the
    // bookmark and the rebuilt menu lists it.
    // Last, a failed charge request's status text shows on the page.
    const ReaderRun add = RunReader(kToPage + "frame page;" + kOpenMarks +
                                        "frame before;state before;key press F1;wait 300;"
                                        "key press Back;key press Back;key press Back;key press F1;wait 300;frame empty;"
                                        "text Spring;key press F1;wait 300;state added;"
                                        "key press F1;wait 300;key press Right;wait 300;frame listed;"
                                        "key press F2;key press F2;wait 300;post 0x3001 0 0x4017;wait 300;"
                                        "frame status;quit",
                                    30, QUILLORA_READER_REDUCED, {sample});
    ASSERT_EQ(add.status, 0) << add.errors;
    EXPECT_EQ(Field(add.states.at("before"), "page"), "2") << add.states.at("before");
    EXPECT_EQ(Field(add.states.at("added"), "screen"), "viewer");
    EXPECT_EQ(SampleRecord(false), 1) << "the named bookmark is on the magazine's download record";

    const plat::Surface before = Frame("before");
    ASSERT_EQ(before.Width(), 176);
    ASSERT_EQ(before.Height(), 220);
    // The dialog is still up after OK on the empty name: its two captioned buttons at the
    // foot, and an empty name box.
    const plat::Surface empty = Frame("empty");
    EXPECT_GT(CountColour(empty, plat::Rect{1, 206, 36, 14}, kCaption), 20);
    EXPECT_GT(CountColour(empty, plat::Rect{138, 206, 36, 14}, kCaption), 20);
    EXPECT_EQ(CountDark(empty, plat::Rect{14, 64, 150, 18}), 0) << "the name box is empty";
    // The rebuilt bookmark menu has a third row, the new bookmark's name.
    const plat::Surface listed = Frame("listed");
    EXPECT_GT(CountDark(listed, kFirstMark), CountDark(before, kFirstMark) + 30);
    // However long, the menu ends above the page buttons.
    const plat::Surface page = Frame("page");
    for (const plat::Surface* open : {&before, &listed})
        EXPECT_EQ(CountDark(*open, kPageButtonRow), CountDark(page, kPageButtonRow));
    // The status box stands inside the narrow screen, its text whole inside the box.
    const plat::Surface status = Frame("status");
    EXPECT_EQ(status.ColorAt(167, 117), (plat::Color{110, 110, 110}));
    EXPECT_GT(CountDark(status, plat::Rect{12, 108, 150, 18}), 20);
    EXPECT_EQ(CountDark(status, plat::Rect{168, 105, 8, 25}), CountDark(page, plat::Rect{168, 105, 8, 25}));

    // Delete: the second entry opens the list, Enter checks its row, the left soft key
    // applies the check marks.
    const ReaderRun del = RunReader(kToMarks + "key press Down;key press F1;wait 300;frame delmark;"
                                    "key press Enter;wait 300;key press F1;wait 300;state deleted;"
                                    "key press F1;wait 300;key press Right;wait 300;frame unlisted;quit",
                                    30, QUILLORA_READER_REDUCED, {sample});
    ASSERT_EQ(del.status, 0) << del.errors;
    EXPECT_EQ(Field(del.states.at("deleted"), "screen"), "viewer");
    EXPECT_EQ(SampleRecord(false), 0) << "the checked bookmark is gone from the record";

    // The list shows the bookmark's row with the dialog's captioned buttons.
    const plat::Surface list = Frame("delmark");
    EXPECT_GT(CountDark(list, plat::Rect{60, 60, 116, 20}), 20);
    EXPECT_GT(CountColour(list, plat::Rect{1, 206, 36, 14}, kCaption), 20);
    EXPECT_GT(CountColour(list, plat::Rect{138, 206, 36, 14}, kCaption), 20);
    // The rebuilt menu lists no bookmark any more.
    const plat::Surface unlisted = Frame("unlisted");
    EXPECT_EQ(CountDark(unlisted, kFirstMark), CountDark(before, kFirstMark));
}

// Read now on the partial issue while its pages come slowly: the viewer opens on the cover
// before the next page is there, and Right waits with the wait indicator in the next button's
// corner of the 176 x 220 screen, as the other builds show it in theirs.
TEST_F(ReducedViewerRunTest, RightWhileTheNextPageComesShowsTheWaitIndicator)
{
    StartDouble({"--page-delay", "2500"});
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                                        ";key press Down;key press Right;key press Down;key press Down;key press Enter;"
                                        "waitmsg 0x3014 30000;wait 300;key press F1;waitstate screen=viewer 60000;"
                                        "wait 300;key press Right;wait 300;state waiting;frame waiting;quit",
                                    60, QUILLORA_READER_REDUCED);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string waiting = run.states.at("waiting");
    ExpectFields(waiting, {{"screen", "viewer"}, {"magazine", "5002"}, {"page", "0"}, {"waiting", "1"}});

    // The indicator draws in the screen's lower right corner, where the next button stands:
    // colours there that the page around it does not have.
    const plat::Surface frame = Frame("waiting");
    std::vector<plat::Color> page;
    for (int32_t y = 150; y < 190; ++y)
        for (int32_t x = 100; x < 150; ++x)
            if (std::find(page.begin(), page.end(), frame.ColorAt(x, y)) == page.end())
                page.push_back(frame.ColorAt(x, y));
    int other = 0;
    for (int32_t y = 196; y < 220; ++y)
        for (int32_t x = 156; x < 176; ++x)
            other += std::find(page.begin(), page.end(), frame.ColorAt(x, y)) == page.end();
    EXPECT_GT(other, 20) << "nothing shows in the next button's place";
}

}  // namespace
}  // namespace e2e
