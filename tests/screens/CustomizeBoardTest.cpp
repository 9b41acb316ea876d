// The customisation board over a magazine file built here: the sections and titled articles
// it lists, the checks that follow the articles (not the rows), the edition choice, and what
// a confirmed, a cancelled and an abandoned choice write.
#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "CustomizePerSon.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "KVCommProtocol.h"
#include "KVEditor.h"
#include "KVFile.h"
#include "KVMagFiles.h"
#include "KVPath.h"
#include "KVScreenImage.h"
#include "LockedPtrList.h"
#include "MagBuilder.h"
#include "MagDescription.h"
#include "PageStateRecord.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ScreenTestSetUp.h"
#include "TempDir.h"
#include "KVCommTransaction.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "platform/ImageCodec.h"
#include "platform/Surface.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr uint32_t kMagazineId = 7001;
constexpr uint32_t kSecondId = 7002;

// Ten sections: the first holds an untitled article between two titled ones, the second
// seven articles (one more than a page of rows), the others one each.
std::string Description()
{
    std::string text = "magazine id=7001 design=240x320 catalog=1 title=\"Custom\"\n"
                       "page id=100 type=content\npage id=101 type=catalog\n"
                       "column id=1 title=\"A\" items=3\ncolumn id=2 title=\"B\" items=7\n";
    for (int c = 3; c <= 10; ++c)
        text += "column id=" + std::to_string(c) + " title=\"S" + std::to_string(c) + "\" items=1\n";
    text += "item column=1 targets=102 text2=\"a1\"\nitem column=1 targets=103\n"
            "item column=1 targets=104 text2=\"a2\"\n";
    for (int i = 1; i <= 7; ++i)
        text += "item column=2 targets=" + std::to_string(104 + i) + " text2=\"b" + std::to_string(i) + "\"\n";
    for (int c = 3; c <= 10; ++c)
        text += "item column=" + std::to_string(c) + " targets=" + std::to_string(109 + c) + " text2=\"s\"\n";
    for (int id = 102; id <= 119; ++id)
        text += "page id=" + std::to_string(id) + " type=content\n";
    return text;
}

class CustomizeBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpScreenTest(m_dir);
        DataFolders::Instance().SetUserId(10001);
        // The magazine file's name comes from the catalog list the board reads too.
        EventRouter& router = EventRouter::Instance();
        ClientLists::Attach(router.GetList(EventRouter::kListCatalog), nullptr, nullptr, nullptr);
        AddCatalogRecord();
        WriteMagazine();
        AppController::SetPageIdReader(&KVMagFiles::ReadPageIds);
        // Every page is wanted but those of the untitled article (103) and of a2 (104).
        PageStateRecord pages;
        ASSERT_GT(AppController::Instance().CreatePageState(kMagazineId, &pages), 0);
        for (PageStateEntry& e : pages.entries)
            e.wanted = e.key != 103 && e.key != 104;
        ASSERT_TRUE(AppController::Instance().SavePageState(kMagazineId, &pages, 0));
        m_before = Stored(kMagazineId);
    }

    void TearDown() override
    {
        // The real worker behind the fake one ends first: it reads the settings and the
        // lists taken down below.
        KVCommTransaction::ResetForTests();
        if (LockedPtrList* list = EventRouter::Instance().GetList(EventRouter::kListCatalog))
            while (list->GetCount() > 0)
                std::free(list->Detach(0));
        ClientLists::ResetForTests();
        AppController::SetPageIdReader(nullptr);
        EventRouter::ResetForTests();
        UIBoard::ResetRootForTests();
        AppController::ResetForTests();
        plat::Clock::UseReal();
        plat::SetProgramFolder("");
    }

    static void AddCatalogRecord()
    {
        auto* r = new (std::malloc(sizeof(CatalogRecord))) CatalogRecord();
        std::u16string title = u"Custom", second = u"2024-05 A";
        title.copy(r->title, title.size());
        second.copy(r->second, second.size());
        r->titleId = kMagazineId;
        r->issueCount = 2;
        r->issues[0].magazineId = kMagazineId;
        r->issues[0].screenClass = AppController::Instance().GetSettings().screenClass;
        r->issues[1].magazineId = kSecondId;
        EventRouter::Instance().GetList(EventRouter::kListCatalog)->Append(r);
    }

    // The magazine file where the board looks for it: the name the catalog record gives it, in
    // the "mag" folder of the program folder.
    static void WriteMagazine()
    {
        mag::Magazine m;
        std::string error;
        ASSERT_TRUE(mag::ParseDescription(Description(), &m, &error)) << error;
        const mag::Built built = mag::Build(m);
        char16_t name[kMaxPath] = {};
        char16_t path[kMaxPath] = {};
        ASSERT_TRUE(KVMagFiles::Name(kMagazineId, name));
        ASSERT_TRUE(DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindMag, name, path));
        KVFile file;
        ASSERT_TRUE(file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareNone));
        ASSERT_EQ(file.Write(built.bytes.data(), uint32_t(built.bytes.size())), built.bytes.size());
    }

    static PageStateEntry* Entry(PageStateRecord& pages, uint32_t key)
    {
        for (PageStateEntry& e : pages.entries)
            if (e.key == key)
                return &e;
        ADD_FAILURE() << "no page " << key;
        static PageStateEntry none;
        return &none;
    }

    static PageStateRecord Stored(uint32_t id)
    {
        PageStateRecord pages;
        AppController::Instance().LoadPageState(id, &pages, 1);
        return pages;
    }

    static int Wanted(uint32_t id, uint32_t key)
    {
        PageStateRecord pages = Stored(id);
        return Entry(pages, key)->wanted;
    }

    // The edition byte of the magazine's flag file, -1 when there is no file.
    static int EditionByte()
    {
        char16_t path[kMaxPath] = {};
        DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserMag, u"7001.dat", path);
        KVFile file;
        uint8_t value = 0;
        if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) || file.Read(&value, 1) != 1)
            return -1;
        return value;
    }

    std::unique_ptr<CustomizePerSon> Open(uint32_t secondId = kSecondId)
    {
        auto board = std::make_unique<CustomizePerSon>(nullptr, kMagazineId, secondId);
        UIBoard::GetRoot()->AddChild(0, 0, board.get(), 0, 0);
        UIBoard::GetRoot()->SetFocusedChild(board.get(), 0);
        return board;
    }

    static void Key(UIBase* target, uint32_t key)
    {
        target->HandleEvent(kEventKeyDown, int32_t(key), 0, 0);
        target->HandleEvent(kEventKeyUp, int32_t(key), 0, 0);
    }

    // The rows of a check list: "+" checked, "-" not, then the text.
    static std::string Rows(const UICheckBox* list)
    {
        std::string out;
        for (int i = 0; i < list->GetItemCount(); ++i) {
            out += i ? "|" : "";
            out += list->IsItemChecked(i) ? "+" : "-";
            for (const char16_t* c = list->GetItemText(i); c && *c; ++c)
                out += char(*c);
        }
        return out;
    }

    // On the board's screen (a control taken off keeps its parent pointer).
    static bool Shown(const UIBase* control)
    {
        const UIBoard* parent = control ? control->GetParent() : nullptr;
        for (uint32_t i = 0; parent && i < parent->GetChildCount(); ++i)
            if (parent->GetChild(i) == control)
                return true;
        return false;
    }

    TempDir m_dir;
    PageStateRecord m_before;
    // The board finds the magazine's file through the worker it was given.
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};
};

TEST_F(CustomizeBoardTest, ListsSectionsAndTitledArticlesAndChecksFollowTheArticles)
{
    auto board = Open();
    ASSERT_FALSE(board->HasFailed());
    EXPECT_TRUE(m_worker.Saw("FindMagazineFile", kMagazineId));
    ASSERT_EQ(board->GetSections().size(), 10u);
    // The first section is open: the untitled article has no row.
    EXPECT_EQ(board->GetState(), CustomizePerSon::kInSection);
    EXPECT_EQ(Rows(board->GetItemList()), "+a1|-a2");
    EXPECT_EQ(Rows(board->GetNextSectionBox()), "+B");
    EXPECT_TRUE(Shown(board->GetClearAllButton()));
    EXPECT_FALSE(Shown(board->GetItemScrollBar())) << "two rows fit one page";

    // Unchecking a1 leaves nothing of the section checked: select-all comes.
    Key(board.get(), kKeyEnter);
    EXPECT_EQ(Rows(board->GetItemList()), "-a1|-a2");
    EXPECT_TRUE(Shown(board->GetSelectAllButton()));
    EXPECT_FALSE(Shown(board->GetClearAllButton()));
    // Row 1 is a2, the third article: checking it must not touch the untitled one.
    Key(board.get(), kKeyDown);
    Key(board.get(), kKeyEnter);
    EXPECT_EQ(Rows(board->GetItemList()), "-a1|+a2");
    EXPECT_TRUE(Shown(board->GetClearAllButton()));

    // Back to the sections: ten rows, more than a page of nine, so the scroll bar is there.
    Key(board.get(), kKeyLeft);
    EXPECT_EQ(board->GetState(), CustomizePerSon::kSections);
    EXPECT_EQ(Rows(board->GetSectionList()).substr(0, 7), "+A|+B|+");
    ASSERT_TRUE(Shown(board->GetSectionScrollBar()));
    EXPECT_EQ(board->GetSectionScrollBar()->GetMaximum(), 2);
    EXPECT_EQ(board->GetSectionScrollBar()->GetPosition(), 1);

    Key(board.get(), kKeySoftLeft);
    EXPECT_EQ(board->IsConfirmationOpen(), 1);
    Key(board.get(), kKeySoftLeft);
    EXPECT_FALSE(Shown(board.get()));
    EXPECT_EQ(Wanted(kMagazineId, 102), 1) << "written when the board is deleted";
    board.reset();
    EXPECT_EQ(Wanted(kMagazineId, 102), 0);
    EXPECT_EQ(Wanted(kMagazineId, 103), 0) << "the untitled article keeps its flag";
    EXPECT_EQ(Wanted(kMagazineId, 104), 1);
    EXPECT_EQ(Wanted(kMagazineId, 105), 1);
    EXPECT_EQ(EditionByte(), 0);
    // The received flags of the record are kept.
    const PageStateRecord after = Stored(kMagazineId);
    ASSERT_EQ(after.GetCount(), m_before.GetCount());
    for (size_t i = 0; i < after.entries.size(); ++i)
        EXPECT_EQ(after.entries[i].received, m_before.entries[i].received) << i;
    EXPECT_EQ(Wanted(kSecondId, 102), 0) << "the second edition gets the same choice";
}

// Seven articles: the item scroll bar pages by six and follows the selection; the section
// list's scroll bar goes to the second page of sections.
TEST_F(CustomizeBoardTest, ScrollBarsFollowThePages)
{
    auto board = Open();
    Key(board.get(), kKeyLeft);
    Key(board.get(), kKeyDown);
    Key(board.get(), kKeyRight);
    ASSERT_EQ(board->GetCurrentSection(), 1);
    EXPECT_EQ(Rows(board->GetItemList()), "+b1|+b2|+b3|+b4|+b5|+b6|+b7");
    ASSERT_TRUE(Shown(board->GetItemScrollBar()));
    EXPECT_EQ(board->GetItemScrollBar()->GetMinimum(), 1);
    EXPECT_EQ(board->GetItemScrollBar()->GetMaximum(), 2);
    EXPECT_EQ(board->GetItemScrollBar()->GetPosition(), 1);
    for (int i = 0; i < 6; ++i)
        Key(board.get(), kKeyDown);
    EXPECT_EQ(board->GetItemList()->GetSelection(), 6);
    EXPECT_EQ(board->GetItemScrollBar()->GetPosition(), 2);
    // The bar moved back to page 1 shows its first row.
    board->HandleUserMsg(kNotifyScrollPosition, CustomizePerSon::kScrollBarId, 1, 0);
    EXPECT_EQ(board->GetItemList()->GetFirstVisible(), 0);

    // The next-section box opens section 3, which has one article.
    Key(board.get(), kKeyLeft);
    EXPECT_FALSE(Shown(board->GetItemScrollBar()));
    for (int i = 0; i < 8; ++i)
        Key(board.get(), kKeyDown);
    EXPECT_EQ(board->GetSectionList()->GetSelection(), 9);
    EXPECT_EQ(board->GetSectionScrollBar()->GetPosition(), 2);
    Key(board.get(), kKeyRight);
    Key(board.get(), kKeyLeft);
    EXPECT_EQ(board->GetSectionList()->GetFirstVisible(), 9) << "back on the page of the section";
    EXPECT_EQ(board->GetSectionScrollBar()->GetPosition(), 2);
}

TEST_F(CustomizeBoardTest, SelectAllAndClearAllSetTheWholeSection)
{
    auto board = Open();
    board->HandleUserMsg(kNotifyButtonClicked, CustomizePerSon::kClearAllId, 0, 0);
    EXPECT_EQ(Rows(board->GetItemList()), "-a1|-a2");
    EXPECT_TRUE(Shown(board->GetSelectAllButton()));
    for (const CustomizePerSon::Item& item : board->GetSections()[0].items)
        EXPECT_EQ(item.checked, 0) << "the untitled article goes with its section";
    board->HandleUserMsg(kNotifyButtonClicked, CustomizePerSon::kSelectAllId, 0, 0);
    EXPECT_EQ(Rows(board->GetItemList()), "+a1|+a2");
    EXPECT_TRUE(Shown(board->GetClearAllButton()));
    // The next-section box unchecked clears the whole next section.
    board->HandleUserMsg(kNotifyCheckUnchecked, CustomizePerSon::kNextSectionId, 0, 0);
    EXPECT_EQ(board->GetSections()[1].AnyChecked(), 0);
    board->HandleUserMsg(kNotifyButtonClicked, CustomizePerSon::kLeftSoftId, 0, 0);
    board->HandleUserMsg(kNotifyMessageAnswered, kNotifyMessageOk, 0, 0);
    board.reset();
    EXPECT_EQ(Wanted(kMagazineId, 103), 1);
    EXPECT_EQ(Wanted(kMagazineId, 104), 1);
    for (uint32_t key = 105; key <= 111; ++key)
        EXPECT_EQ(Wanted(kMagazineId, key), 0) << key;
}

// Up from the first article reaches the edition bar; Left and Right choose, and only with a
// second edition is there a choice.
TEST_F(CustomizeBoardTest, EditionChoiceIsWrittenOnConfirmation)
{
    {
        auto single = Open(0);
        Key(single.get(), kKeyUp);
        Key(single.get(), kKeyUp);
        EXPECT_EQ(single->GetFocusedChild(), single->GetEditionBar());
        Key(single.get(), kKeyRight);
        EXPECT_EQ(single->GetEdition(), 1);
        UIBoard::GetRoot()->RemoveChild(single.get(), 0, 0);
    }
    auto board = Open();
    Key(board.get(), kKeyUp);
    Key(board.get(), kKeyUp);
    Key(board.get(), kKeyRight);
    EXPECT_EQ(board->GetEdition(), 2);
    Key(board.get(), kKeyLeft);
    EXPECT_EQ(board->GetEdition(), 1);
    Key(board.get(), kKeyRight);
    Key(board.get(), kKeyDown);
    EXPECT_EQ(board->GetFocusedChild(), board->GetItemList());
    Key(board.get(), kKeySoftLeft);
    Key(board.get(), kKeySoftLeft);
    board.reset();
    EXPECT_EQ(EditionByte(), 1);
    // Opened again, the board starts on edition 2.
    EXPECT_EQ(Open()->GetEdition(), 2);
}

// The right soft key leaves at once. Without the question nothing is written; once the
// question is up it stands for the answer, so leaving then writes as its OK does. While it is
// up the routed messages stay where they were.
TEST_F(CustomizeBoardTest, RightSoftKeyLeavesAndWritesOnlyOnceTheQuestionIsUp)
{
    const auto leaves = [](std::unique_ptr<CustomizePerSon>& board) {
        Key(board.get(), kKeySoftRight);
        const std::vector<uint32_t> posted = DrainQueue();
        EXPECT_NE(std::find(posted.begin(), posted.end(), screenmsg::kBoardLeft), posted.end());
        EXPECT_FALSE(Shown(board.get()));
        board.reset();
    };
    auto board = Open();
    Key(board.get(), kKeyEnter);  // a1 unchecked
    Key(board.get(), kKeyUp);
    Key(board.get(), kKeyUp);
    Key(board.get(), kKeyRight);  // edition 2
    leaves(board);
    EXPECT_EQ(EditionByte(), -1);
    EXPECT_EQ(Wanted(kMagazineId, 102), 1);
    EXPECT_EQ(Stored(kSecondId).GetCount(), 0u);

    auto asked = Open();
    Key(asked.get(), kKeyEnter);  // a1 unchecked
    SysMSGInterface* const handler = EventRouter::Instance().GetHandler();
    Key(asked.get(), kKeySoftLeft);
    ASSERT_EQ(asked->IsConfirmationOpen(), 1);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), handler);
    leaves(asked);
    EXPECT_EQ(Wanted(kMagazineId, 102), 0);
    EXPECT_EQ(Wanted(kSecondId, 102), 0);
    EXPECT_EQ(EditionByte(), 0);

    // The confirmation's own OK writes as the second left soft key does.
    auto again = Open();
    Key(again.get(), kKeyEnter);  // a1 checked again
    Key(again.get(), kKeySoftLeft);
    Key(again.get(), kKeyEnter);  // the first key only reaches the OK button
    Key(again.get(), kKeyEnter);
    DrainQueue();
    EXPECT_FALSE(Shown(again.get()));
    again.reset();
    EXPECT_EQ(Wanted(kMagazineId, 102), 1);
}

// The check column: an arrow beside each section row on screen, beside the open section's
// title and beside the next section; the frame drawn for a person to look at.
TEST_F(CustomizeBoardTest, CheckColumnFollowsTheRowsOnScreen)
{
    auto board = Open();
    auto drawnIn = [](const Rect& r) {
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface& s = *KVScreenImage::GetBackBuffer()->GetSurface();
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                // The arrows are dark on the light backdrop.
                const plat::Color c = s.ColorAt(x, y);
                n += c.r + c.g + c.b < 450;
            }
        return n;
    };
    auto save = [](const char* name) {
        if (const char* dir = std::getenv("CUSTOMIZE_FRAMES"))
            plat::ImageCodec::WritePngFile(*KVScreenImage::GetBackBuffer()->GetSurface(),
                                           std::string(dir) + "/" + name);
    };
    EXPECT_GT(drawnIn(Rect{197, 73, 5, 9}), 0);
    EXPECT_GT(drawnIn(Rect{197, 270, 5, 9}), 0);
    save("customize-section.png");
    Key(board.get(), kKeyLeft);
    for (int i = 0; i < 9; ++i)
        EXPECT_GT(drawnIn(Rect{190, 78 + 25 * i, 5, 9}), 0) << i;
    save("customize-sections.png");
    // The second page holds one section: one arrow.
    board->HandleUserMsg(kNotifyScrollPosition, CustomizePerSon::kScrollBarId, 2, 0);
    EXPECT_EQ(board->GetSectionList()->GetFirstVisible(), 9);
    EXPECT_GT(drawnIn(Rect{190, 78, 5, 9}), 0);
    save("customize-sections2.png");
    EXPECT_EQ(drawnIn(Rect{190, 103, 5, 9}), 0);
    Key(board.get(), kKeySoftLeft);
    UIBoard::GetRoot()->RedrawAll();
    save("customize-confirm.png");
}

}  // namespace
