// The built Pocket PC reader opening the sample magazine from its command line, headless, with
// the built "icon" folder: what a reader sees of the viewer's pages, questions, dialogs and
// bookmark list, read from the frames the script writes.
#include "AppController.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"
#include "LoginRecord.h"
#include "PrivateSettings.h"
#include "ReaderProcess.h"
#include "TempDir.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr uint32_t kSampleId = 5001;  // spring.hmag
constexpr uint32_t kUserId = 10001;

class ViewerRunTest : public ReaderFolderTest {
protected:
    // The device's download list holds the sample (bookmarks live on its record), as after
    // the magazine was downloaded.
    void ListSample()
    {
        plat::SetProgramFolder(m_prog.string());
        // A device that ran the reader before, with an account that logs in by itself: the
        // user's folder, where the list lives, is known from the start.
        AppController::Instance().GetSettings().connectionType = Settings::kConnectionInternet;
        ASSERT_TRUE(AppController::Instance().SaveSettings());
        AppController::ResetForTests();
        DataFolders& folders = DataFolders::Instance();
        folders.SetUserId(kUserId);
        folders.SetUserName(u"");
        folders.SetPassword("secret");
        ASSERT_TRUE(folders.SaveLogin());
        LoginRecord kept;
        ASSERT_EQ(folders.LoadLogin(&kept), 1);
        folders.GetPrivateSettings()->autoLogin = 1;
        ASSERT_TRUE(folders.SavePrivateSettings());
        void* memory = std::malloc(sizeof(LoadListRecord));
        ASSERT_NE(memory, nullptr);
        auto* record = new (memory) LoadListRecord();
        record->magazineId = kSampleId;
        record->complete = 1;
        LockedPtrList& list = ClientLists::Downloads();
        list.Append(record);
        EXPECT_TRUE(KVDownloadList::Save());
        while (list.GetCount())
            std::free(list.Detach(0));
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::SetProgramFolder("");
    }

    int Run(const std::string& script, const char* program = QUILLORA_READER)
    {
        const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";
        ReaderProcess reader(HeadlessSettings(script), {sample}, program);
        EXPECT_TRUE(reader.Started());
        return reader.Wait(120);
    }
};

// Pixels of r whose colour is one of `colours`.
int CountColours(const plat::Surface& s, const plat::Rect& r, std::initializer_list<plat::Color> colours)
{
    int n = 0;
    for (int32_t y = r.y; y < r.Bottom(); ++y)
        for (int32_t x = r.x; x < r.Right(); ++x)
            for (const plat::Color& c : colours)
                n += s.ColorAt(x, y) == c;
    return n;
}

bool IsDark(const plat::Color& c)
{
    return c.r + c.g + c.b < 3 * 80;
}

// Where r holds dark ink, row by row.
std::vector<bool> InkOf(const plat::Surface& s, const plat::Rect& r)
{
    std::vector<bool> ink;
    for (int32_t y = r.y; y < r.Bottom(); ++y)
        for (int32_t x = r.x; x < r.Right(); ++x)
            ink.push_back(IsDark(s.ColorAt(x, y)));
    return ink;
}

int Count(const std::vector<bool>& v)
{
    return int(std::count(v.begin(), v.end(), true));
}

// Buttons carry their caption in the caption style's blue.
constexpr plat::Color kCaption{0, 82, 169};

TEST_F(ViewerRunTest, PagesQuestionsAndBookmarkDialogsAsTheReaderSeesThem)
{
    ListSample();
    // Page 1 is the catalog, page 2 a picture page. The viewer menu opens on F1; Up from its
    // first entry reaches the quit question, whose box takes F2 as "back"; the menu then
    // stands on quit, one Up above it is the bookmark menu (Right opens it), whose first
    // entry adds a bookmark and whose second, once one exists, opens the delete list.
    const std::string script =
        "wait 300\nkey press Right\nwait 300\nframe catalog\n"
        "key press Right\nwait 300\nframe page2\n"
        "key press F1\nkey press Up\nkey press F1\nwait 300\nframe quit\nkey press F2\nwait 300\n"
        "key press F1\nkey press Up\nkey press Right\nwait 300\n"
        "key press F1\nwait 300\nframe addmark\nkey press F1\nwait 300\n"
        "key press F1\nkey press Right\nkey press Down\nkey press F1\nwait 300\nframe delmark\nquit\n";
    const auto started = Clock::now();
    ASSERT_EQ(Run(script), 0);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));

    // The catalog: each row's first line is its column's title; the first two items share
    // the column "要闻", the third is under "生活". Rows are 40 high from y 42.
    const plat::Surface catalog = Frame("catalog");
    std::vector<std::vector<bool>> titles;
    for (int k = 0; k < 3; ++k)
        titles.push_back(InkOf(catalog, plat::Rect{30, 44 + 40 * k, 100, 18}));
    for (const auto& title : titles)
        EXPECT_GT(Count(title), 30);
    EXPECT_EQ(titles[0], titles[1]);
    EXPECT_NE(titles[0], titles[2]);

    // Page 2: the previous-page button stands over the picture at the bottom left.
    const plat::Surface page2 = Frame("page2");
    int notPicture = 0;
    for (int32_t y = 302; y < 318; ++y)
        for (int32_t x = 0; x < 16; ++x)
            notPicture += CountColours(page2, plat::Rect{100, 300, 20, 20}, {page2.ColorAt(x, y)}) == 0;
    EXPECT_GT(notPicture, 100);

    // The quit question: its text in the tip style's blue in the box at (3, 196), captions on
    // both buttons.
    const plat::Surface quit = Frame("quit");
    EXPECT_GT(CountColours(quit, plat::Rect{60, 215, 170, 40}, {plat::Color{50, 96, 136}}), 100);
    EXPECT_GT(CountColours(quit, plat::Rect{3 + 5, 196 + 100, 36, 21}, {kCaption}), 30);
    EXPECT_GT(CountColours(quit, plat::Rect{3 + 190, 196 + 100, 36, 21}, {kCaption}), 30);

    // The add-bookmark dialog: captioned OK and back buttons at its foot.
    const plat::Surface add = Frame("addmark");
    EXPECT_GT(CountColours(add, plat::Rect{5, 299, 36, 21}, {kCaption}), 30);
    EXPECT_GT(CountColours(add, plat::Rect{199, 299, 36, 21}, {kCaption}), 30);

    // The delete list: the bookmark just added is its current row, a light fill under the
    // dark name, with the dialog's captioned buttons.
    const plat::Surface del = Frame("delmark");
    const plat::Rect row{40, 50, 160, 35};
    EXPECT_GT(CountColours(del, row, {plat::Color{204, 204, 204}, plat::Color{132, 188, 255}}), 1000);
    EXPECT_GT(CountColours(del, row, {plat::Color{17, 17, 17}}), 20);
    EXPECT_GT(CountColours(del, plat::Rect{5, 299, 36, 21}, {kCaption}), 30);
    EXPECT_GT(CountColours(del, plat::Rect{199, 299, 36, 21}, {kCaption}), 30);
}

// The Smartphone reader adds a bookmark by keys alone: the dialog has no input-method
// button, the left soft key stores the name with the page, and the bookmark is on the
// device's download list afterwards.
TEST_F(ViewerRunTest, SmartphoneAddsABookmarkByKeysAlone)
{
    ListSample();
    const std::string script =
        "wait 300\nkey press Right\nwait 300\n"
        "key press F1\nkey press Up\nkey press F1\nwait 300\nkey press F2\nwait 300\n"
        "key press F1\nkey press Up\nkey press Right\nwait 300\n"
        "key press F1\nwait 300\nframe sp-addmark\nstate addmark\nkey press F1\nwait 300\nframe sp-added\nquit\n";
    const auto started = Clock::now();
    ASSERT_EQ(Run(script, QUILLORA_READER_SMARTPHONE), 0);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));

    // The dialog: captioned OK and back buttons, nothing where the input-method button
    // stands on the Pocket PC (112, 301).
    const plat::Surface add = Frame("sp-addmark");
    EXPECT_GT(CountColours(add, plat::Rect{5, 299, 36, 21}, {kCaption}), 30);
    EXPECT_GT(CountColours(add, plat::Rect{199, 299, 36, 21}, {kCaption}), 30);
    EXPECT_EQ(CountColours(add, plat::Rect{112, 301, 16, 16}, {add.ColorAt(100, 305)}), 16 * 16);

    // The bookmark is stored on the sample's record of the download list.
    plat::SetProgramFolder(m_prog.string());
    DataFolders::Instance().SetUserId(kUserId);
    ASSERT_TRUE(KVDownloadList::Load());
    LockedPtrList& list = ClientLists::Downloads();
    LoadListRecord record;
    const int found = KVDownloadList::CopyRecord(kSampleId, &record);
    while (list.GetCount())
        std::free(list.Detach(0));
    DataFolders::ResetForTests();
    plat::SetProgramFolder("");
    ASSERT_TRUE(found);
    EXPECT_EQ(record.bookmarkCount, 1);
}

}  // namespace
