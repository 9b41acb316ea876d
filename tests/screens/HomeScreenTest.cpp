// The home screen's boards driven as the user and the worker would, over shared lists the
// test fills: the detail lines of the covers, rows restored from the view state, records
// the worker replaces under the board, the clocks and the exit box.
#include "AllUIMan.h"
#include "AppController.h"
#include "BottomTimer.h"
#include "ButtonCaptions.h"
#include "CatalogRecord.h"
#include "CategoryRecord.h"
#include "ClockTimer.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "HomeCommon.h"
#include "KVCommTransaction.h"
#include "KVEditor.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVScreenImage.h"
#include "NewMagBoard.h"
#include "PriceRecord.h"
#include "TransactionRequests.h"
#include "UIDYMessageBox.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "ScreenTestSetUp.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "UIList.h"
#include "UIMenu.h"
#include "UIDYMessageBox.h"
#include "UIMessage.h"
#include "UIStatic.h"
#include "NewMagBoard.h"
#include "UINotifyCodes.h"
#include "downUIBoard.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCategoriesRequest = 0x400A;
constexpr uint32_t kListRequest = 0x4002;

std::vector<uint32_t> g_requests;
int g_answer = 0;  // what the queue answers: 0 the data is on the device, 1 queued

int RecordRequest(uint32_t code, uint32_t, uint32_t, uint32_t)
{
    g_requests.push_back(code);
    return g_answer;
}

int NoLocalCheck(uint32_t, uint32_t, uint32_t)
{
    return 1;
}

struct Title {
    uint32_t titleId;
    const char16_t* name;
    uint16_t sizeKb;       // of the issue of the device's screen class
    uint16_t otherSizeKb;  // of the other issue
    const char16_t* third = u"";
};

class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(30);
        Reset();
        m_worker.post = &RecordRequest;
        m_worker.localData = &NoLocalCheck;
        g_requests.clear();
        g_answer = 0;
    }

    void TearDown() override
    {
        Reset();
        ScreenFactory::SetMakers(nullptr, nullptr);
        EndScreenTest();
    }

    static void Reset()
    {
        ResetHomeScreens();
        ReaderShell::Instance();
        AppController::Instance().SetScreenSize(240, 320);
        AppController::Instance().GetSettings().screenClass = 5;
        AppController::Instance().GetSettings().onlineState = 1;
        InstallScreens();
    }

    static LockedPtrList* List(int index) { return EventRouter::Instance().GetList(index); }

    static void AddTitle(const Title& t)
    {
        auto* r = new (std::malloc(sizeof(CatalogRecord))) CatalogRecord();
        std::copy(t.name, t.name + std::char_traits<char16_t>::length(t.name), r->title);
        r->titleId = t.titleId;
        r->entryValue = uint16_t(t.titleId);
        const char16_t second[] = u"2026.05. No.12";
        std::copy(std::begin(second), std::end(second), r->second);
        std::copy(t.third, t.third + std::char_traits<char16_t>::length(t.third), r->third);
        r->issueCount = 2;
        r->issues[0] = CatalogIssue{4, t.titleId + 1, t.otherSizeKb, 0, {}};
        r->issues[1] = CatalogIssue{5, t.titleId + 2, t.sizeKb, 0, {}};
        List(EventRouter::kListCatalog)->Append(r);
    }

    static void AddPrice(uint32_t titleId, uint32_t whole, uint32_t hundredths)
    {
        auto* p = new (std::malloc(sizeof(PriceRecord))) PriceRecord();
        p->magazineId = titleId;
        p->value8 = whole << 8 | hundredths;
        List(EventRouter::kListPrices)->Append(p);
    }

    static void AddCategory(const char16_t* name, int entries)
    {
        auto* c = new (std::malloc(sizeof(CategoryRecord))) CategoryRecord();
        std::copy(name, name + std::char_traits<char16_t>::length(name), c->name);
        c->itemCount = uint8_t(std::min<int>(entries, CategoryRecord::kKeptItems));
        for (int i = 0; i < c->itemCount; ++i) {
            c->items[i].id = uint16_t(100 + i);
            c->items[i].name[0] = char16_t(u'A' + i % 26);
        }
        List(EventRouter::kListCategories)->Append(c);
    }

    // The main screens in application mode `mode`, as the shell shows them.
    static KVMain* OpenHome(int mode)
    {
        AppController::Instance().GetViewState().SetAppMode(int8_t(mode));
        AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
        return KVMain::GetInstance();
    }

    static std::u16string Line(AllUIMan* board, int picture, int line)
    {
        const char16_t* text = board->GetDetailLine(picture, line);
        return text ? text : u"";
    }

    static bool Posted(uint32_t code)
    {
        const std::vector<uint32_t> posted = DrainQueue();
        return std::find(posted.begin(), posted.end(), code) != posted.end();
    }

    static const char16_t* Ui(int n) { return AppController::Instance().GetUiText(n); }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};
};

TEST_F(HomeScreenTest, DetailLinesShowPriceAndTheSizeOfTheDevicesIssue)
{
    struct Case {
        Title title;
        int priced;
        uint32_t whole, hundredths;
        std::u16string price, size;
    } cases[] = {
        {{11, u"a", 1536, 9}, 1, 2, 50, u"2.50", u"1.5M"},
        // A free magazine's record says 0.00; without its record a price is not shown, as
        // it is not known to be free.
        {{12, u"b", 1023, 9}, 1, 0, 0, u"0.00", u"1023K"},
        {{13, u"c", 1024, 9}, 1, 12, 0, u"12.00", u"1.0M"},
        // 1023 KB past two MB: one digit after the point, never "2.10M".
        {{14, u"d", 3071, 9}, 0, 0, 0, u"", u"2.9M"},
        // No size for the device's screen class: the larger of the two.
        {{15, u"e", 0, 800}, 0, 0, 0, u"", u"800K"},
    };
    for (const Case& c : cases) {
        AddTitle(c.title);
        if (c.priced)
            AddPrice(c.title.titleId, c.whole, c.hundredths);
    }
    AllUIMan* board = OpenHome(1)->GetListBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetPictureList()->GetItemCount(), 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The second cover of each pair is case i from the second pair on; the first at the start.
        const int picture = i == 0 ? 0 : 1;
        if (i >= 2)
            board->HandleUserMsg(kNotifyListDown, AllUIMan::kPictureListId, 1, 0);
        EXPECT_EQ(board->GetFirstPicture(), int32_t(i >= 2 ? i - 1 : 0));
        EXPECT_EQ(Line(board, picture, 2), std::u16string(Ui(36)) + cases[i].price);
        EXPECT_EQ(Line(board, picture, 3), std::u16string(Ui(38)) + cases[i].size);
    }
}

TEST_F(HomeScreenTest, DetailLinesAreCutToTheirBuffers)
{
    const std::u16string longThird(149, u'x');
    AddTitle({21, u"long", 10, 0, longThird.c_str()});
    AllUIMan* board = OpenHome(3)->GetListBoard();
    const std::u16string first = Line(board, 0, 0);
    EXPECT_EQ(first.size(), size_t(AllUIMan::kDetailUnits - 1));
    EXPECT_EQ(first.substr(0, 3), std::u16string(AppController::Instance().GetTipText(61)).substr(0, 3));
    EXPECT_EQ(first.back(), u'x');
    EXPECT_EQ(board->GetDetailList(1)->IsVisible(), 0) << "one magazine: no second detail box";
}

TEST_F(HomeScreenTest, SavedRowsAreClampedToTheListsAsTheyAreNow)
{
    for (uint32_t id : {31, 32, 33})
        AddTitle({id, u"m", 10, 0});
    AddCategory(u"one", 3);
    AddCategory(u"two", 40);
    // Saved when the lists were longer: category row 20, row 1, first picture 50.
    const int8_t picture[3] = {0, 1, 50};
    AppController::Instance().GetViewState().SetSelection(1, picture, 0);
    AllUIMan* board = OpenHome(1)->GetListBoard();
    EXPECT_EQ(board->GetFirstPicture(), 1);
    EXPECT_EQ(board->GetPictureList()->GetSelection(), 1);
    EXPECT_EQ(board->GetChosenIndex(), 2);
    Reset();
    AddCategory(u"one", 3);
    AddCategory(u"two", 40);
    const int8_t items[3] = {20, 35, 0};
    AppController::Instance().GetViewState().SetSelection(2, items, 4);
    board = OpenHome(2)->GetListBoard();
    EXPECT_EQ(board->GetCategoryList()->GetSelection(), 2);
    EXPECT_EQ(board->GetItemList()->GetItemCount(), 32);
    EXPECT_EQ(board->GetItemList()->GetSelection(), 31);
    EXPECT_EQ(board->GetItemPage(), 4);
}

TEST_F(HomeScreenTest, NothingIsOpenedWithoutARecord)
{
    KVMain* main = OpenHome(1);
    AllUIMan* board = main->GetListBoard();
    DrainQueue();
    EXPECT_EQ(board->GetChosenIndex(), -1);
    EXPECT_EQ(board->GetSelectedMagazineId(), -1);
    board->HandleUserMsg(kNotifyListEnter, AllUIMan::kPictureListId, 0, 0);
    board->HandleUserMsg(kNotifyListTapped, AllUIMan::kPictureListId, 0, 0);
    board->HandleUserMsg(kNotifyListEnter, AllUIMan::kItemListId, 0, 0);
    EXPECT_FALSE(Posted(screenmsg::kListChosen));
}

// 8520 keeps the list board's value (only from the picture list) and its selected row's id
// for the online board to read back.
TEST_F(HomeScreenTest, TheListBoardsChoiceIsKeptForTheOnlineBoard)
{
    AddTitle({41, u"m", 10, 0});
    AddTitle({42, u"n", 10, 0});
    KVMain* main = OpenHome(1);
    AllUIMan* board = main->GetListBoard();
    const int32_t chosen = board->GetChosenIndex();
    const int32_t row = board->GetSelectedMagazineId();
    ASSERT_GE(chosen, 0);
    main->HandleSysMsg(screenmsg::kListChosen, 0, 0, 0);
    ASSERT_NE(main->GetOnlineBoard(), nullptr);
    EXPECT_EQ(main->GetListValue(), chosen);
    EXPECT_EQ(main->GetSelectedRowId(), row);
}

// The notice of a reading download's start, on the window's thread: with no main screens up
// (the viewer's read) and under the online board the saved tab and rows start over; under a
// home screen or a form board, which keep their tab strip, nothing changes. Back from the
// online board its own tab and rows come back all the same.
TEST_F(HomeScreenTest, AReadingStartStartsTheViewStateOverOnlyWhereNoTabStripIsKept)
{
    struct Case {
        const char* name;
        int mode;
        void (*leave)(KVMain*);
        bool startsOver;
    };
    const Case cases[] = {
        {"home", 2, [](KVMain*) {}, false},
        {"form", 2, [](KVMain* m) { m->HandleUserMsg(kNotifyMenuChosen, KVMainMenu::kBoardId, 1, 0); }, false},
        {"online", 1, [](KVMain* m) { m->HandleSysMsg(screenmsg::kListChosen, 0, 0, 0); }, true},
        {"none", 2, [](KVMain*) { AppController::Instance().DeleteMainScreen(); }, true},
    };
    const int8_t otherRows[3] = {3, 2, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        AddTitle({41, u"m", 10, 0});
        AddTitle({42, u"n", 10, 0});
        KVMain* main = OpenHome(c.mode);
        c.leave(main);
        ViewState& view = AppController::Instance().GetViewState();
        // Rows of a tab no board shows now: only the start-over touches them.
        view.SetSelection(3, otherRows, 7);
        KVMain::StartOverForReading();
        ViewSelection saved;
        view.GetSelection(3, &saved);
        EXPECT_EQ(view.GetAppMode(), c.startsOver ? 0 : c.mode);
        EXPECT_EQ(saved.rows[0], c.startsOver ? 0 : 3);
        EXPECT_EQ(saved.value, c.startsOver ? 0u : 7u);
    }
    // The last online board's back: the tab it came from, its rows as they were.
    Reset();
    for (uint32_t id : {41, 42, 43, 44})
        AddTitle({id, u"m", 10, 0});
    KVMain* main = OpenHome(1);
    main->GetListBoard()->HandleUserMsg(kNotifyListDown, AllUIMan::kPictureListId, 1, 0);
    main->GetListBoard()->HandleUserMsg(kNotifyListDown, AllUIMan::kPictureListId, 1, 0);
    const int32_t first = main->GetListBoard()->GetFirstPicture();
    ASSERT_GT(first, 0);
    main->HandleSysMsg(screenmsg::kListChosen, 0, 0, 0);
    KVMain::StartOverForReading();
    main->HandleSysMsg(screenmsg::kOnlineBoardBack, 0, 0, 0);
    EXPECT_EQ(AppController::Instance().GetViewState().GetAppMode(), 1);
    ASSERT_NE(main->GetListBoard(), nullptr);
    EXPECT_EQ(main->GetListBoard()->GetFirstPicture(), first);
}

TEST_F(HomeScreenTest, ARecordTheWorkerReplacedIsLookedUpAgain)
{
    AddTitle({41, u"old", 10, 0});
    AddTitle({42, u"old2", 10, 0});
    AllUIMan* board = OpenHome(1)->GetListBoard();
    EXPECT_EQ(board->GetSelectedMagazineId(), 41);
    // A new catalog reply replaces every record (and frees the old ones).
    List(EventRouter::kListCatalog)->RemoveAll();
    AddTitle({51, u"new", 10, 0});
    EXPECT_EQ(board->GetChosenIndex(), -1) << "the shown record is gone";
    EXPECT_EQ(board->GetSelectedMagazineId(), -1);
    DrainQueue();
    board->HandleUserMsg(kNotifyListEnter, AllUIMan::kPictureListId, 0, 0);
    EXPECT_FALSE(Posted(screenmsg::kListChosen));
    // The worker's notice rebuilds the rows from the new list.
    board->HandleSysMsg(notify::kListReady, 1, 18, 0);
    EXPECT_EQ(board->GetPictureList()->GetItemCount(), 1);
    EXPECT_EQ(std::u16string(board->GetPictureList()->GetItemText(0)), u"new");
    board->HandleUserMsg(kNotifyListEnter, AllUIMan::kPictureListId, 0, 0);
    EXPECT_TRUE(Posted(screenmsg::kListChosen));
}

TEST_F(HomeScreenTest, QueuedListsShowTheBusyAnimationUntilTheyArrive)
{
    g_answer = 1;
    KVMain* main = OpenHome(1);
    AllUIMan* board = main->GetListBoard();
    EXPECT_EQ(g_requests, std::vector<uint32_t>{kCategoriesRequest});
    EXPECT_EQ(main->GetMainMenu()->GetBusyState(), KVMainMenu::kBusyRunning);
    AddCategory(u"one", 3);
    board->HandleSysMsg(notify::kListReady, 1, 4, 0);
    EXPECT_EQ(board->GetCategoryList()->GetItemCount(), 2);
    EXPECT_EQ(g_requests.back(), kListRequest);
    // The list request fails: its tip, and the animation stops.
    board->HandleSysMsg(notify::kError, 3, kListRequest, 0);
    EXPECT_EQ(main->GetMainMenu()->GetBusyState(), KVMainMenu::kBusyStopped);
    ASSERT_TRUE(board->IsStatusShown());
    EXPECT_EQ(std::u16string(board->GetStatusText()), AppController::Instance().GetTipText(88));
}

// The error notice while the categories are queued: only a failure that ended this board's
// request (its own, or a login run for it) stops the wait and shows the tip; another
// request's failure leaves the board waiting, so the categories' notice still asks for the list.
TEST_F(HomeScreenTest, OnlyItsOwnFailureEndsTheListBoardsWait)
{
    const struct {
        const char* what;
        uint32_t wParam, lParam;
        bool ends;
    } cases[] = {
        {"account data asked by the downloads tab", notify::ErrorParam(3, request::kAccountData), request::kAccountData, false},
        {"an article's missing picture", notify::ErrorParam(0, 4), request::kWebContentQuiet, false},
        {"a login run for the account data", notify::ErrorParam(241, request::kAccountData), request::kLogin, false},
        {"the start's own login", notify::ErrorParam(241, request::kLogin), request::kLogin, false},
        {"a background download", notify::ErrorParam(241, request::kBackgroundDownload), request::kBackgroundDownload, false},
        {"the categories", notify::ErrorParam(3, kCategoriesRequest), kCategoriesRequest, true},
        {"a login run for the categories", notify::ErrorParam(241, kCategoriesRequest), request::kLogin, true},
        {"the list, naming only itself", 3, kListRequest, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        g_requests.clear();
        g_answer = 1;
        KVMain* main = OpenHome(1);
        AllUIMan* board = main->GetListBoard();
        ASSERT_EQ(main->GetMainMenu()->GetBusyState(), KVMainMenu::kBusyRunning);
        board->HandleSysMsg(notify::kError, c.wParam, c.lParam, 0);
        EXPECT_EQ(main->GetMainMenu()->GetBusyState(), c.ends ? KVMainMenu::kBusyStopped : KVMainMenu::kBusyRunning);
        EXPECT_EQ(bool(board->IsStatusShown()), c.ends);
        if (c.ends) {
            EXPECT_EQ(std::u16string(board->GetStatusText()), AppController::Instance().GetTipText(88));
        }
        AddCategory(u"one", 3);
        board->HandleSysMsg(notify::kListReady, 1, 4, 0);
        EXPECT_EQ(g_requests.back() == kListRequest, !c.ends) << "the list is asked for while the board waits";
    }
}

TEST_F(HomeScreenTest, LoginWithNothingAwaitedEndsTheBusyAnimation)
{
    AddTitle({61, u"m", 10, 0});
    KVMain* main = OpenHome(1);
    AllUIMan* board = main->GetListBoard();
    board->StartBusyAnimation(AppController::Instance().GetTipText(72));
    board->HandleSysMsg(notify::kLoggedIn, 0, 0, 0);
    EXPECT_EQ(main->GetMainMenu()->GetBusyState(), KVMainMenu::kBusyStopped);
    // With the list queued, the login is followed by it: the animation runs on.
    g_answer = 1;
    board->RequestCategories();
    board->HandleSysMsg(notify::kLoggedIn, 0, 0, 0);
    EXPECT_EQ(main->GetMainMenu()->GetBusyState(), KVMainMenu::kBusyRunning);
}

TEST_F(HomeScreenTest, MenuClockRepaintsOnlyWhenTheMinuteChangesAndNotUnderTheExitBox)
{
    KVMain* main = OpenHome(0);
    KVMainMenu* menu = main->GetMainMenu();
    EXPECT_TRUE(ClockTimer::IsStarted());
    main->DispatchTick(kMsgClockTick, 5, 9, 0);
    const uint32_t repaints = menu->GetClockRepaints();
    EXPECT_EQ(std::u16string(menu->GetClockText()), u"9:05");
    main->DispatchTick(kMsgClockTick, 5, 9, 0);
    EXPECT_EQ(menu->GetClockRepaints(), repaints);
    main->DispatchTick(kMsgClockTick, 0, 10, 0);
    EXPECT_EQ(std::u16string(menu->GetClockText()), u"10:00");
    main->HandleSysMsg(8546, 0, 0, 0);
    ASSERT_NE(main->GetExitBox(), nullptr);
    main->DispatchTick(kMsgClockTick, 1, 10, 0);
    EXPECT_EQ(std::u16string(menu->GetClockText()), u"10:00");
}

// The bar runs the clock from its building to its deletion, stopping the timer it started;
// a second bar standing for a while does not start another.
TEST_F(HomeScreenTest, TheMenuBarStartsTheClockAndItsDeletionStopsIt)
{
    static std::vector<std::string> calls;
    calls.clear();
    ClockTimer::SetCalls([]() -> uintptr_t {
        calls.push_back("start");
        return 77;
    },
                         [](uintptr_t id) { calls.push_back("stop " + std::to_string(id)); });
    OpenHome(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(ClockTimer::IsStarted());
    delete new KVMainMenu(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    AppController::Instance().DeleteMainScreen();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "stop 77"}));
    EXPECT_FALSE(ClockTimer::IsStarted());
}

// Open, the strip holds the screen and the menu stands above it with the back button in
// place of exit; toggled again, all is as before. The manager's value reaches the bar.
TEST_F(HomeScreenTest, ToggleMenuOpensAndClosesThePopUpMenu)
{
    KVMain* main = OpenHome(0);
    DrainQueue();
    KVMainMenu* menu = main->GetMainMenu();
    UIBoard* root = UIBoard::GetRoot();
    const uint32_t children = root->GetChildCount();
    menu->ToggleMenu();
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_EQ(root->FindChild(KVMainMenu::kMenuId), static_cast<UIBase*>(menu->GetMenu()));
    ASSERT_GE(root->GetModalIndex(), 0);
    EXPECT_EQ(root->GetChild(uint32_t(root->GetModalIndex())), menu);
    EXPECT_TRUE(menu->GetMenu()->IsFocused());
    EXPECT_NE(menu->FindChild(KVMainMenu::kBackButtonId), nullptr);
    EXPECT_EQ(menu->FindChild(KVMainMenu::kExitButtonId), nullptr);
    menu->ToggleMenu();
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_EQ(root->FindChild(KVMainMenu::kMenuId), nullptr);
    EXPECT_EQ(root->GetModalIndex(), -1);
    EXPECT_EQ(root->GetChildCount(), children);
    EXPECT_EQ(menu->FindChild(KVMainMenu::kBackButtonId), nullptr);
    EXPECT_NE(menu->FindChild(KVMainMenu::kExitButtonId), nullptr);

    main->SetMenuValue(42);
    EXPECT_EQ(menu->GetValue(), 42u);
}

// With the menu open, a pen-up anywhere but on the menu closes it without choosing, the
// strip's own buttons included; on a row it chooses that row (row 0 switches the link).
TEST_F(HomeScreenTest, PenUpOutsideTheOpenMenuClosesItWithoutChoosing)
{
    KVMain* main = OpenHome(0);
    DrainQueue();
    KVMainMenu* menu = main->GetMainMenu();
    UIBoard* root = UIBoard::GetRoot();
    const int32_t stripY = KVMainMenu::GetBuildTable().stripY;
    const Rect button = menu->FindChild(KVMainMenu::kMenuButtonId)->GetRect();
    const struct {
        const char* where;
        int32_t x, y;
        bool chosen;
    } cases[] = {
        {"the menu button", button.x + 10, stripY + button.y + 10, false},
        {"the back button", 210, stripY + 10, false},
        {"the clock", 120, stripY + 10, false},
        {"above the strip, beside the menu", 200, stripY - 40, false},
        {"row 0 of the menu", KVMainMenu::GetBuildTable().menuX + 10, KVMainMenu::kMenuY + 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const uint32_t online = menu->GetOnlineItem();
        menu->HandleSoftKey(int32_t(kKeySoftLeft), 0);
        ASSERT_TRUE(menu->IsMenuOpen());
        root->HandleEvent(kEventPenDown, c.x, c.y, 0);
        root->HandleEvent(kEventPenUp, c.x, c.y, 0);
        EXPECT_FALSE(menu->IsMenuOpen());
        EXPECT_EQ(root->GetModalIndex(), -1);
        EXPECT_EQ(menu->GetOnlineItem() != online, c.chosen);
        DrainQueue();
    }
}

// Started on its tab, the download board takes the worker's notifications from the first
// one on, as after a switch to it: its progress and queue follow the downloads.
TEST_F(HomeScreenTest, DownloadBoardTakesTheNotificationsFromTheStart)
{
    KVMain* main = OpenHome(0);
    UIBoard* board = main->GetDownloadBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), dynamic_cast<SysMSGInterface*>(board));
}

TEST_F(HomeScreenTest, CancellingTheExitBoxByKeysRestoresTheHomeScreen)
{
    KVMain* main = OpenHome(0);
    UIBoard* root = UIBoard::GetRoot();
    const uint32_t children = root->GetChildCount();
    main->HandleSysMsg(8546, 0, 0, 0);
    EXPECT_EQ(main->GetDialogOpen(), 1);
    EXPECT_EQ(root->FindChild(KVMainMenu::kBoardId), nullptr);
    // The box answers from inside its own key handling; it must outlive that.
    root->HandleEvent(kEventKeyUp, int32_t(kKeyRight), 0, 0);
    root->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    EXPECT_EQ(main->GetExitBox(), nullptr);
    EXPECT_EQ(main->GetDialogOpen(), 0);
    EXPECT_EQ(root->GetModalIndex(), -1);
    EXPECT_EQ(root->GetChildCount(), children);
    EXPECT_NE(root->FindChild(KVMainMenu::kBoardId), nullptr);
    main->DispatchTick(kMsgClockTick, 2, 10, 0);  // the box is deleted here
    EXPECT_FALSE(Posted(kMsgPurgeAndQuit));
    main->HandleSysMsg(8546, 0, 0, 0);
    root->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    EXPECT_TRUE(Posted(kMsgPurgeAndQuit));
}

TEST_F(HomeScreenTest, BottomTimerRepaintsOnANewMinuteAndAfterATick)
{
    BottomTimer timer;
    timer.SetTime(9, 5);
    EXPECT_EQ(std::u16string(timer.GetText()), u"9:05");
    const uint32_t repaints = timer.GetRepaintCount();
    timer.SetTime(9, 5);
    EXPECT_EQ(timer.GetRepaintCount(), repaints);
    timer.SetTime(0, 0);
    EXPECT_EQ(std::u16string(timer.GetText()), u"0:00");
    timer.HideClock();
    EXPECT_EQ(timer.IsClockShown(), 0);
    timer.OnClockTick();
    EXPECT_EQ(timer.IsClockShown(), 1);
    EXPECT_EQ(timer.GetRepaintCount(), repaints + 2);
    EXPECT_EQ(std::u16string(timer.GetText()), u"9:30") << "the virtual clock's time";
}

}  // namespace

// ---- the routed messages under the manager's boxes ----------------------------------------

// A box of the manager: how it comes up over the home screen or the online board, the
// worker's notice the board under it shows, and where that board keeps what it showed.
struct BoxUnderTest {
    const char* name;
    int mode;             // the home screen's application mode
    int online;           // the box stands over the online magazine board
    uint32_t ask;         // the message that brings the box up
    uint32_t noticeError, noticeRequest;
    int shownTip;         // what the board shows for the notice
    int16_t downloadRow = -1;  // mode 0: the download board's page under the box (-1 its first)
};

// A way out of a box: keys, or a pen tap at a point of the screen.
struct WayOut {
    const char* name;
    std::vector<int32_t> keys;
    int32_t penX = -1, penY = -1;
};

class ModalBoxTest : public HomeScreenTest {
protected:
    KVMain* OpenUnder(const BoxUnderTest& box)
    {
        KVMain* main = OpenHome(box.mode);
        if (box.online)
            main->HandleSysMsg(screenmsg::kListChosen, 1, 0, 0);
        if (box.downloadRow >= 0 && main->GetDownloadBoard())
            main->GetDownloadBoard()->ReturnToMenuRow(box.downloadRow);
        DrainQueue();
        return main;
    }

    // The handler of the board the box stands over.
    static SysMSGInterface* BoardHandler(KVMain* main, const BoxUnderTest& box)
    {
        if (box.online)
            return main->GetOnlineBoard();
        if (box.mode == 0)
            return dynamic_cast<SysMSGInterface*>(main->GetDownloadBoard());
        return main->GetListBoard();
    }

    static std::string Shown(KVMain* main) { return main->DescribeState(); }

    static void Leave(const WayOut& way)
    {
        UIBoard* root = UIBoard::GetRoot();
        for (int32_t key : way.keys) {
            root->HandleEvent(kEventKeyDown, key, 0, 0);
            root->HandleEvent(kEventKeyUp, key, 0, 0);
        }
        if (way.penX >= 0) {
            root->HandleEvent(kEventPenDown, way.penX, way.penY, 0);
            root->HandleEvent(kEventPenUp, way.penX, way.penY, 0);
        }
    }

    // The messages the box posted on its way out reach the router, as the window hands them on.
    static std::vector<uint32_t> RouteBoxAnswers(uint32_t boxId)
    {
        const std::vector<uint32_t> posted = DrainQueue();
        for (uint32_t code : posted)
            if (code == 8542 || code == 8543)
                EventRouter::Instance().Route(code, boxId, 0, 0);
        return posted;
    }
};

// Each box of the manager, left by each of its buttons (by keys and by the pen): a notice
// of the worker that comes while it is up reaches the board under it, and after it the
// board has the routed messages again.
TEST_F(ModalBoxTest, TheBoardUnderABoxKeepsItsNoticesAndHasThemBackAfterIt)
{
    const BoxUnderTest quitQuestion{"quit question", 0, 0, 8546, 4, request::kLogin, 79};
    const BoxUnderTest boxes[] = {
        quitQuestion,
        {"quit question over the empty queue", 0, 0, 8546, 4, request::kLogin, 79, downUIBoard::kRowQueue},
        {"quit question over a list", 1, 0, 8546, 4, request::kLogin, 79},
        {"quit question over the free list", 3, 0, 8546, 4, request::kLogin, 79},
        {"offer box", 1, 1, 8539, 0, request::kMagazineFlag, 48},
        {"notice box", 1, 1, 8540, 0, request::kMagazineFlag, 48},
        {"price question", 1, 1, 8541, 0, request::kMagazineFlag, 48},
    };
    // The quit question stands at (3, 196) with its buttons at (5, 100) and (185, 100).
    const std::vector<WayOut> quitWays = {
        {"cancel by keys", {int32_t(kKeyRight), int32_t(kKeyEnter)}},
        {"cancel by the right soft key", {int32_t(kKeySoftRight)}},
        {"cancel by the pen", {}, 3 + 185 + 10, 196 + 100 + 10},
        {"quit by Enter", {int32_t(kKeyEnter)}},
        {"quit by the left soft key", {int32_t(kKeySoftLeft)}},
        {"quit by the pen", {}, 3 + 5 + 10, 196 + 100 + 10},
    };
    for (const BoxUnderTest& box : boxes) {
        const std::vector<WayOut> ways =
            box.online ? std::vector<WayOut>{{"first button by its soft key", {int32_t(kKeySoftLeft)}},
                                             {"second button by its soft key", {int32_t(kKeySoftRight)}},
                                             {"first button by the pen", {}, 20 + 10, 0},
                                             {"second button by the pen", {}, 180 + 10, 0}}
                       : quitWays;
        for (WayOut way : ways) {
            if (box.ask == 8540 && way.penX == 180 + 10)
                continue;  // the notice box has one button
            SCOPED_TRACE(std::string(box.name) + ", " + way.name);
            Reset();
            KVMain* main = OpenUnder(box);
            ASSERT_NE(BoardHandler(main, box), nullptr);
            if (box.downloadRow >= 0) {
                ASSERT_EQ(main->GetDownloadBoard()->GetMenuRow(), box.downloadRow);
                EXPECT_EQ(main->GetDownloadBoard()->FindChild(downUIBoard::kDetailId), nullptr) << "an empty page";
            }
            const std::string tip = home::Utf8(home::TipText(box.shownTip));
            ASSERT_EQ(Shown(main).find(tip), std::string::npos);

            if (box.ask == 8546) {
                // The strip hands the routed messages to the manager and asks.
                main->GetMainMenu()->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
                EXPECT_TRUE(Posted(box.ask));
            } else {
                // The online board hands the routed messages to the manager and asks.
                EventRouter::Instance().SetHandler(main);
            }
            EventRouter::Instance().Route(box.ask, 0, 0, 0);
            ASSERT_EQ(main->GetDialogOpen(), 1);
            EventRouter::Instance().Route(notify::kError, box.noticeError, box.noticeRequest, 0);
            EXPECT_NE(Shown(main).find(tip), std::string::npos) << Shown(main);

            if (way.penX >= 0 && box.online)
                way.penY = main->GetOnlineBoard()->GetGeometry().boxTop + 105 + 10;
            const uint32_t boxId = main->GetDynamicBox() ? main->GetDynamicBox()->GetId() : 0;
            Leave(way);
            const std::vector<uint32_t> posted = RouteBoxAnswers(boxId);
            const bool quits = std::string(way.name).rfind("quit", 0) == 0;
            EXPECT_EQ(std::count(posted.begin(), posted.end(), kMsgPurgeAndQuit), quits ? 1 : 0);
            if (!quits) {
                EXPECT_EQ(main->GetDialogOpen(), 0);
            }
            EXPECT_EQ(EventRouter::Instance().GetHandler(), BoardHandler(main, box));
        }
    }
}

// Every box of the main screens says on each of its buttons what it does: the quit question,
// and over the online board the price question, the offer box and the notice.
TEST_F(HomeScreenTest, EveryBoxButtonCarriesItsWholeCaption)
{
    KVMain* main = OpenHome(1);
    main->HandleSysMsg(8546, 0, 0, 0);
    ASSERT_NE(main->GetExitBox(), nullptr);
    captions::ExpectCaptionsWhole(main->GetExitBox(), "quit question");
    UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
    main->DispatchTick(kMsgClockTick, 2, 10, 0);
    ASSERT_EQ(main->GetExitBox(), nullptr);

    AddTitle({61, u"m", 10, 0});
    AddPrice(61, 3, 5);
    main->HandleSysMsg(8520, 1, 0, 0);
    ASSERT_NE(main->GetOnlineBoard(), nullptr);
    const struct {
        uint32_t code;
        const char* what;
    } boxes[] = {{screenmsg::kPriceAsked, "price question"}, {screenmsg::kOffersAsked, "offer box"},
                 {8540, "notice"}};
    for (const auto& box : boxes) {
        main->HandleSysMsg(box.code, 0, 0, 0);
        UIDYMessageBox* shown = main->GetDynamicBox();
        ASSERT_NE(shown, nullptr) << box.what;
        captions::ExpectCaptionsWhole(shown, box.what);
        main->HandleSysMsg(8543, shown->GetId(), 0, 0);
        ASSERT_EQ(main->GetDynamicBox(), nullptr) << box.what;
    }
}

namespace {

// The menu's first item takes the program offline and online again: the board of the active
// tab says so in its status box, and a click on a corner takes the box down.
TEST_F(HomeScreenTest, OnlineAndOfflineNoticesShowOnTheActiveTabsBoard)
{
    for (int mode : {0, 1, 3}) {
        SCOPED_TRACE(mode);
        Reset();
        KVMain* main = OpenHome(mode);
        DrainQueue();
        const std::string offline = home::Utf8(home::TipText(90)), online = home::Utf8(home::TipText(89));
        main->HandleUserMsg(kNotifyMenuChosen, KVMainMenu::kBoardId, 0, 0);
        EXPECT_NE(main->DescribeState().find(offline), std::string::npos) << main->DescribeState();
        main->HandleUserMsg(kNotifyMenuChosen, KVMainMenu::kBoardId, 0, 0);
        EXPECT_NE(main->DescribeState().find(online), std::string::npos) << main->DescribeState();
        main->HandleUserMsg(kNotifyButtonClicked, KVMain::kRightCornerId, 0, 0);
        EXPECT_EQ(main->DescribeState().find(online), std::string::npos) << "the box stayed up";
    }
}

}  // namespace

namespace {

// A bar clock hidden for a busy indicator is painted away at once: no digit stays where the
// indicator's caption does not reach.
TEST_F(HomeScreenTest, AHiddenBarClockLeavesNoDigitBehind)
{
    // A full-screen page whose bar is painted where it is asked to be, as the boards' are.
    struct Bar : ShowInterface {
        void ShowRect(const Painter& painter) override
        {
            painter.Surface().FillRect(painter.Clip(), MakeColour(40, 80, 160));
        }
    } bar;
    UIBoard page(77, 240, 320, 0, 0);
    UIStatic background(&bar, 78, 240, 320);
    page.AddChild(0, 0, &background, 0, 0);
    UIBoard::GetRoot()->AddChild(0, 0, &page, 0, 0);
    auto* timer = new BottomTimer();
    page.AddChild(5, 299, timer, 0, 0);
    timer->SetTime(12, 59);
    UIBoard::GetRoot()->RedrawAll();
    auto whitePixels = [] {
        int n = 0;
        const plat::Surface* s = KVScreenImage::GetBackBuffer()->GetSurface();
        for (int32_t y = 299; y < 320; ++y)
            for (int32_t x = 95; x < 160; ++x)
                n += s->ColorAt(x, y) == plat::Color{255, 255, 255};
        return n;
    };
    ASSERT_GT(whitePixels(), 20) << "the clock is shown";
    timer->HideClock();
    EXPECT_EQ(whitePixels(), 0);
    page.RemoveChild(timer, 0, 0);
    delete timer;
    page.RemoveChild(&background, 0, 0);
    UIBoard::GetRoot()->RemoveChild(&page, 0, 0);
}

}  // namespace

// The service writes most issue fields as a date and a name ("2026.05. 第12期"), but some as a
// name alone ("创刊号"): such a field is shown whole wherever the boards cut a dated one apart.
TEST_F(HomeScreenTest, AnIssueWithoutADateIsShownWholeWhereADatedOneIsCut)
{
    struct Case {
        const char16_t* field;
        bool dated;
        std::u16string row, from2, from8;
    } cases[] = {
        {u"2026.05. No.12", true, u"26" + std::u16string(Ui(114)) + u"05" + Ui(115) + u"No.12", u"26.05. No.12",
         u" No.12"},
        {u"2026.05.", true, u"26" + std::u16string(Ui(114)) + u"05" + Ui(115), u"26.05.", u""},
        {u"创刊号", false, u"创刊号", u"创刊号", u"创刊号"},
        {u"第一期", false, u"第一期", u"第一期", u"第一期"},
        {u"2026", false, u"2026", u"2026", u"2026"},      // too short for a month
        {u"20x6.05. a", false, u"20x6.05. a", u"20x6.05. a", u"20x6.05. a"},
        {u"2026.0a. a", false, u"2026.0a. a", u"2026.0a. a", u"2026.0a. a"},
        {u"", false, u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        constexpr uint32_t kUnits = CatalogRecord::kSecondUnits;
        EXPECT_EQ(home::IsDatedIssue(c.field, kUnits), c.dated);
        char16_t row[64] = {};
        home::AppendIssueRow(row, std::size(row), c.field, kUnits);
        EXPECT_EQ(std::u16string(row), c.row);
        EXPECT_EQ(std::u16string(home::IssueTextFrom(c.field, kUnits, 2)), c.from2);
        EXPECT_EQ(std::u16string(home::IssueTextFrom(c.field, kUnits, 8)), c.from8);
    }
    // A dated field that fills its units without a terminator is read within them.
    char16_t full[CatalogRecord::kSecondUnits];
    std::fill(std::begin(full), std::end(full), u'x');
    std::copy_n(u"2026.05. ", 9, full);
    EXPECT_TRUE(home::IsDatedIssue(full, CatalogRecord::kSecondUnits));
    char16_t name[64] = {};
    home::AppendIssuePart(name, std::size(name), full, CatalogRecord::kSecondUnits, home::IssuePart::kName);
    EXPECT_EQ(std::u16string(name), std::u16string(CatalogRecord::kSecondUnits - 9, u'x'));
}

// A detail wider than the column beside the cover goes on below itself: every row stays inside
// the 74-pixel column (clear of the scroll bar) and the rows together are the whole detail.
TEST_F(HomeScreenTest, ALongDetailWrapsInsideItsColumn)
{
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
    const std::u16string author = u"供测试用的样例杂志";
    AddTitle({31, u"book", 300, 0, author.c_str()});
    AllUIMan* board = OpenHome(3)->GetListBoard();
    ASSERT_NE(board, nullptr);
    UIList* details = board->GetDetailList(0);
    ASSERT_NE(details, nullptr);
    const std::u16string first = Line(board, 0, 0);
    ASSERT_EQ(first, std::u16string(AppController::Instance().GetTipText(61)) + author);
    KVScreenImage measure(240, 320);
    const TextStyle style{12, 0, 17, 17, 17, 0};
    std::u16string joined;
    int rows = details->GetItemCount();
    ASSERT_GE(rows, 4) << "the author takes more than one row, then price and size";
    for (int i = 0; i < rows; ++i) {
        const std::u16string row = details->GetItemText(i);
        plat::Size size{};
        ASSERT_TRUE(measure.MeasureText(row.c_str(), 0, uint32_t(row.size()), &style, &size));
        EXPECT_LE(size.cx, details->GetRect().w) << "row " << i << " runs out of the column";
        if (i < rows - 2)
            joined += row;
    }
    EXPECT_EQ(joined, first);
    EXPECT_EQ(std::u16string(details->GetItemText(rows - 2)), Line(board, 0, 2));
    EXPECT_EQ(std::u16string(details->GetItemText(rows - 1)), Line(board, 0, 3));
    EXPECT_LE(rows * details->GetItemHeight(), details->GetRect().h) << "every row is on show";
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
}
