// The reduced build's home screen over shared lists the test fills: item pages of 7 and
// rows checked against what a category record keeps, the cover moves and their scroll bar,
// the three detail lines, the menu's right soft key and the switches this build has not.
#include "AllUIManReduced.h"
#include "AppController.h"
#include "CatalogRecord.h"
#include "CategoryRecord.h"
#include "ClockTimer.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "HomeCommon.h"
#include "KVCommTransaction.h"
#include "KVEditor.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVScreenImage.h"
#include "MainTop.h"
#include "PriceRecord.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ReducedBuild.h"
#include "ScreenFactory.h"
#include "KVFile.h"
#include "MagFileSummary.h"
#include "SamplePictures.h"
#include "ScreenMakers.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

int g_answer = 0;

int AnswerRequest(uint32_t, uint32_t, uint32_t, uint32_t)
{
    return g_answer;
}

int NoLocalCheck(uint32_t, uint32_t, uint32_t)
{
    return 1;
}

class ReducedHomeBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_dir.Str() + "/prog");
        fs::copy(QUILLORA_ICON_DATA_DIR, m_dir.Str() + "/prog/icon", fs::copy_options::recursive);
        plat::SetProgramFolder(m_dir.Str() + "/prog");
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        plat::Clock::UseVirtual(1000, plat::LocalTime{2024, 5, 0, 17, 9, 30, 12, 0});
        Reset();
        m_worker.post = &AnswerRequest;
        m_worker.localData = &NoLocalCheck;
        g_answer = 0;
    }

    void TearDown() override
    {
        Reset();
        ScreenFactory::SetMakers(nullptr, nullptr);
        // The shared screens' defaults for whatever runs next in this process.
        InstallReaderBuild(ReaderBuild{});
        plat::Clock::UseReal();
        plat::SetProgramFolder("");
    }

    static void Reset()
    {
        KVCommTransaction::ResetForTests();
        ReaderShell::ResetForTests();
        for (int list = EventRouter::kListCatalog; list <= EventRouter::kListDownloads; ++list)
            EventRouter::Instance().GetList(list)->RemoveAll();
        AppController::ResetForTests();
        UIBoard::ResetRootForTests();
        KVEditor::ResetForTests();
        KVScreenImage::ResetForTests();
        EventRouter::ResetForTests();
        ClockTimer::ResetForTests();
        DrainQueue();
        ReaderShell::Instance();
        AppController::Instance().SetScreenSize(176, 220);
        AppController::Instance().GetSettings().onlineState = 1;
        InstallScreens();
        InstallReaderBuild(kReducedBuild);
    }

    static LockedPtrList* List(int index) { return EventRouter::Instance().GetList(index); }

    static void AddTitle(uint32_t titleId, uint16_t sizeA, uint16_t sizeB, const char16_t* second = u"2026.05. No.12")
    {
        auto* r = new (std::malloc(sizeof(CatalogRecord))) CatalogRecord();
        r->title[0] = u'T';
        r->titleId = titleId;
        std::copy(second, second + std::char_traits<char16_t>::length(second), r->second);
        r->issueCount = 2;
        r->issues[0].value = sizeA;
        r->issues[1].value = sizeB;
        List(EventRouter::kListCatalog)->Append(r);
    }

    static void AddPrice(uint32_t titleId, uint32_t second, uint32_t third)
    {
        auto* p = new (std::malloc(sizeof(PriceRecord))) PriceRecord();
        p->magazineId = titleId;
        p->value4 = second;
        p->value8 = third;
        List(EventRouter::kListPrices)->Append(p);
    }

    // A category whose count byte says `claimed` entries.
    static void AddCategory(int claimed)
    {
        auto* c = new (std::malloc(sizeof(CategoryRecord))) CategoryRecord();
        c->name[0] = u'C';
        c->itemCount = uint8_t(claimed);
        for (uint32_t i = 0; i < CategoryRecord::kKeptItems; ++i) {
            c->items[i].id = uint16_t(100 + i);
            c->items[i].name[0] = char16_t(u'A' + i % 26);
        }
        List(EventRouter::kListCategories)->Append(c);
    }

    static KVMain* OpenHome(int mode)
    {
        AppController::Instance().GetViewState().SetAppMode(int8_t(mode));
        AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
        return KVMain::GetInstance();
    }

    static AllUIManReduced* Board()
    {
        return KVMain::GetInstance() ? dynamic_cast<AllUIManReduced*>(KVMain::GetInstance()->GetListBoard()) : nullptr;
    }

    static std::u16string Line(int i) { return Board()->GetLine(i); }
    static std::u16string Ui(int n) { return AppController::Instance().GetUiText(n); }

    static void Notify(uint32_t code, uint32_t id, uint32_t a)
    {
        Board()->HandleUserMsg(code, id, a, 0);
    }

    static bool Posted(uint32_t code)
    {
        const std::vector<uint32_t> posted = DrainQueue();
        return std::find(posted.begin(), posted.end(), code) != posted.end();
    }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};
};

TEST_F(ReducedHomeBoardTest, ItemsPageBySevenAndRowsStayWithinTheKeptEntries)
{
    struct Case {
        int claimed;
        int rows;   // listed
        int pages;  // 0: no scroll bar
    } cases[] = {{7, 7, 0}, {8, 8, 2}, {14, 14, 2}, {15, 15, 3}, {0, 0, 0},
                 // A count byte past the kept entries lists only what the record holds.
                 {200, int(CategoryRecord::kKeptItems), 5}};
    for (const Case& c : cases)
        AddCategory(c.claimed);
    AddTitle(1, 300, 0);
    OpenHome(1);
    AllUIManReduced* board = Board();
    ASSERT_NE(board, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].claimed);
        board->FillItemList(int(i));
        EXPECT_EQ(board->GetItemList()->GetItemCount(), cases[i].rows);
        UIScrollBar* scroll = board->GetScrollBar();
        EXPECT_EQ(scroll->IsVisible() != 0, cases[i].pages > 0);
        if (cases[i].pages > 0) {
            EXPECT_EQ(scroll->GetMaximum(), cases[i].pages);
        }
        EXPECT_EQ(board->GetItemList()->GetSelection(), 0);
    }
    // The last row of the long category answers its entry's id; none past it.
    board->GetCategoryList()->SetSelection(6, 0);
    Notify(kNotifyListTapped, AllUIMan::kCategoryListId, 6);
    ASSERT_EQ(board->GetItemList()->GetItemCount(), int(CategoryRecord::kKeptItems));
    board->GetItemList()->SetSelection(31, 0);
    EXPECT_EQ(board->GetSelectedMagazineId(), 131);
    // A scroll-bar change shows that page: first row page x 7 - 7.
    board->GetScrollBar()->SetPosition(3);
    Notify(kNotifyScrollPosition, AllUIMan::kScrollBarId, 3);
    EXPECT_EQ(board->GetItemList()->GetSelection(), 14);
    EXPECT_EQ(board->GetItemPage(), 3);
}

TEST_F(ReducedHomeBoardTest, CoversMoveOneAtATimeAndWrap)
{
    for (uint32_t id : {11u, 12u, 13u})
        AddTitle(id, 300, 0);
    OpenHome(2);
    AllUIManReduced* board = Board();
    ASSERT_NE(board, nullptr);
    UIScrollBar* scroll = board->GetScrollBar();
    ASSERT_TRUE(scroll->IsVisible());
    EXPECT_EQ(scroll->GetMaximum(), 3);
    EXPECT_EQ(board->GetShownIndex(), 0);

    struct Step {
        uint32_t code;
        uint32_t a;
        int32_t shown;
        uint16_t position;
    } steps[] = {
        {kNotifyListUp, 0, 2, 3},       // Up on the first: the third, the bar at 3
        {kNotifyListDown, 0, 0, 1},     // Down on the last: the first, the bar at 1
        {kNotifyListDown, 0, 1, 2},
        {kNotifyScrollPosition, 3, 2, 3},  // the bar moved forward
        {kNotifyScrollPosition, 3, 2, 3},  // the same position: nothing
        {kNotifyScrollPosition, 2, 1, 2},
    };
    for (const Step& s : steps) {
        // The bar has moved itself before it tells.
        if (s.code == kNotifyScrollPosition)
            scroll->SetPosition(uint16_t(s.a));
        Notify(s.code, s.code == kNotifyScrollPosition ? AllUIMan::kScrollBarId : AllUIMan::kPictureListId, s.a);
        EXPECT_EQ(board->GetShownIndex(), s.shown) << s.code << " " << s.a;
        EXPECT_EQ(scroll->GetPosition(), s.position) << s.code << " " << s.a;
        EXPECT_EQ(board->GetChosenIndex(), s.shown);
    }
}

// The list asked for again while the device's copy is shown (taken with local data): the
// worker of this build tells the list's phase twice, and the second notice, after the
// pictures and prices, ends the busy animation; the bar's clock comes back.
TEST_F(ReducedHomeBoardTest, ListTakenWithLocalDataEndsItsBusyAnimationOnTheSecondNotice)
{
    AddTitle(11, 300, 0);
    AddTitle(12, 300, 0);
    g_answer = KVCommTransaction::kTakenWithLocalData;
    OpenHome(1);
    AllUIManReduced* board = Board();
    ASSERT_NE(board, nullptr);
    KVMainMenu* menu = KVMain::GetInstance()->GetMainMenu();
    // The device's list is shown meanwhile.
    EXPECT_EQ(board->GetPictureList()->IsEnabled(), 1);
    EXPECT_EQ(board->IsBusy(), 1);
    EXPECT_EQ(menu->GetBusyState(), KVMainMenu::kBusyRunning);
    board->HandleSysMsg(notify::kListReady, 1, 2, 0);
    EXPECT_EQ(board->IsBusy(), 1);
    // Another mode's notice is not this list's.
    board->HandleSysMsg(notify::kListReady, 2, 2, 0);
    EXPECT_EQ(board->IsBusy(), 1);
    board->HandleSysMsg(notify::kListReady, 1, 2, 0);
    EXPECT_EQ(board->IsBusy(), 0);
    EXPECT_EQ(menu->GetBusyState(), KVMainMenu::kBusyStopped);
    EXPECT_EQ(board->GetShownIndex(), 0);
}

TEST_F(ReducedHomeBoardTest, OneMagazineHasNoBarAndDoesNotMove)
{
    AddTitle(11, 300, 0);
    OpenHome(1);
    AllUIManReduced* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->GetScrollBar()->IsVisible());
    Notify(kNotifyListUp, AllUIMan::kPictureListId, 0);
    Notify(kNotifyListDown, AllUIMan::kPictureListId, 0);
    EXPECT_EQ(board->GetShownIndex(), 0);
    // The cover file is missing: the row shows the placeholder picture over its title, so
    // the magazine is named and the focus has a row to stand on; the lines are there.
    ASSERT_EQ(board->GetPictureList()->GetItemCount(), 1);
    EXPECT_TRUE(board->GetPictureList()->IsVisible());
    EXPECT_NE(board->GetPictureList()->GetItemText(0), nullptr);
    EXPECT_FALSE(std::u16string(board->GetPictureList()->GetItemText(0)).empty());
    EXPECT_FALSE(Line(0).empty());
}

// The cover shown is the picture file of the record's title id, where the shared picture
// path puts it; a title without one shows the placeholder.
TEST_F(ReducedHomeBoardTest, TheCoverIsThePictureFileOfTheTitleId)
{
    const plat::Color red{200, 30, 30};
    AddTitle(11, 300, 0);
    AddTitle(12, 300, 0);
    char16_t path[kMaxPath] = {};
    ASSERT_TRUE(BuildPicturePath(12, path));
    std::string host;
    ASSERT_TRUE(plat::MapPath(path, &host));
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    plat::Surface picture(60, 80);
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 60; ++x)
            picture.SetPixel(x, y, red);
    const std::vector<uint8_t> bytes = Png(picture);
    std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto redPixels = [&red] {
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface& s = *KVScreenImage::GetBackBuffer()->GetSurface();
        int n = 0;
        for (int32_t y = 0; y < s.Height(); ++y)
            for (int32_t x = 0; x < s.Width(); ++x)
                n += s.ColorAt(x, y) == red ? 1 : 0;
        return n;
    };
    OpenHome(1);
    AllUIManReduced* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(redPixels(), 0) << "title 11 has no picture of its own";
    Notify(kNotifyListDown, AllUIMan::kPictureListId, 0);
    EXPECT_EQ(board->GetShownIndex(), 1);
    EXPECT_GT(redPixels(), 1000) << "title 12's picture file is its cover";
}

TEST_F(ReducedHomeBoardTest, DetailLinesTellIssuePriceAndSize)
{
    struct Case {
        uint32_t id;
        uint16_t a, b;
        int priced;
        uint32_t second, third;
        std::u16string price, size;
    } cases[] = {
        {11, 300, 2000, 1, 2 << 8 | 50, 9 << 8, u"2.50", u"300K"},
        {12, 0, 2048, 1, 0, 7 << 8, u"", u"2.0M"},  // both parts 0: "no price"
        {13, 1536, 0, 0, 0, 0, u"", u"1.5M"},       // no price record
    };
    for (const Case& c : cases) {
        AddTitle(c.id, c.a, c.b);
        if (c.priced)
            AddPrice(c.id, c.second, c.third);
    }
    OpenHome(3);
    AllUIManReduced* board = Board();
    ASSERT_NE(board, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Line(0), u"No.12(2026.05)");
        EXPECT_EQ(Line(1), Ui(36) + (cases[i].price.empty() ? Ui(37) : cases[i].price));
        EXPECT_EQ(Line(2), Ui(38) + cases[i].size);
        Notify(kNotifyListDown, AllUIMan::kPictureListId, 0);
    }
}

TEST_F(ReducedHomeBoardTest, DetailLinesAreCutToFiftyUnits)
{
    // A dated second text of 32 units without a terminator.
    std::u16string longText = u"2026.05. " + std::u16string(CatalogRecord::kSecondUnits - 9, u'x');
    auto* r = new (std::malloc(sizeof(CatalogRecord))) CatalogRecord();
    std::copy(longText.begin(), longText.end(), r->second);
    r->titleId = 5;
    List(EventRouter::kListCatalog)->Append(r);
    OpenHome(1);
    ASSERT_NE(Board(), nullptr);
    for (int i = 0; i < AllUIManReduced::kLines; ++i)
        EXPECT_LT(Line(i).size(), size_t(AllUIMan::kDetailUnits));
    EXPECT_EQ(Line(0), std::u16string(23, u'x') + u"(2026.05)");
}

TEST_F(ReducedHomeBoardTest, FrameHasFourTabsAndTheMenuQuitsAtOnce)
{
    AddTitle(11, 300, 0);
    KVMain* main = OpenHome(1);
    ASSERT_NE(main, nullptr);
    MainTop* top = main->GetMainTop();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(top->GetTab(i), nullptr);
        EXPECT_EQ(top->GetTab(i)->GetRect().w, 36);
        EXPECT_EQ(top->GetTab(i)->GetRect().x, 36 * i);
    }
    EXPECT_EQ(top->GetTab(4), nullptr);
    EXPECT_EQ(main->GetListBoard()->GetRect().x, 3);
    EXPECT_EQ(main->GetListBoard()->GetRect().y, 36);
    EXPECT_EQ(main->GetMainMenu()->GetRect().y, 202);
    DrainQueue();

    // The right soft key with the menu open only closes it; closed, it ends the program.
    KVMainMenu* menu = main->GetMainMenu();
    menu->HandleSoftKey(int32_t(kKeySoftLeft), 0);
    EXPECT_TRUE(menu->IsMenuOpen());
    menu->HandleSoftKey(int32_t(kKeySoftRight), 0);
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_FALSE(Posted(kMsgPurgeAndQuit));
    menu->HandleSoftKey(int32_t(kKeySoftRight), 0);
    EXPECT_TRUE(Posted(kMsgPurgeAndQuit));
    EXPECT_EQ(main->GetExitBox(), nullptr);
}

TEST_F(ReducedHomeBoardTest, SwitchesOfScreensThisBuildHasNotChangeNothing)
{
    AddTitle(11, 300, 0);
    KVMain* main = OpenHome(1);
    ASSERT_NE(main, nullptr);
    for (uint32_t code : {8523u, 8524u, 8526u, 8527u, 8544u, 8546u, 8547u}) {
        EXPECT_EQ(main->HandleSysMsg(code, 1, 0, 0), 1);
        EXPECT_EQ(main->GetScreenState(), KVMain::kHome) << code;
        EXPECT_EQ(main->GetExitBox(), nullptr) << code;
        EXPECT_EQ(main->GetChannelBoard(), nullptr) << code;
    }
}

}  // namespace
