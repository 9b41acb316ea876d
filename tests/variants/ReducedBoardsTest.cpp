// The reduced build's online magazine board and download board on the 176 x 220 screen, made
// through the makers the reduced start installs, with the requests they post recorded and the
// worker's notifications fed by hand.
#include "AppController.h"
#include "BookListRecord.h"
#include "BottomTimer.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "ControlInk.h"
#include "DataFolders.h"
#include "DownloadBoardHost.h"
#include "DownloadBoardMaker.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "HomeCommon.h"
#include "KVDownloadList.h"
#include "KVScreenImage.h"
#include "LoadListRecord.h"
#include "LockedPtrList.h"
#include "NewMagBoard.h"
#include "NewMagBoardReduced.h"
#include "PriceRecord.h"
#include "QueueDrain.h"
#include "ReducedBuild.h"
#include "../screens/DownloadRecords.h"
#include "../screens/PostedRequests.h"
#include "../screens/ScreenTestSetUp.h"
#include "ServiceHooks.h"
#include "SkinCellTable176.h"
#include "SkinLoader.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "UIStatus.h"
#include "UITree.h"
#include "ReducedLayout.h"
#include "downUIBoardReduced.h"
#include "platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

int g_answer = 1;

int RecordRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    KeepRequest(code, a, b, priority);
    return g_answer;
}

int AnswerLocal(uint32_t, uint32_t, uint32_t)
{
    return 1;
}

std::u16string Tip(int i)
{
    return AppController::Instance().GetTipText(i);
}

std::u16string Ui(int i)
{
    return AppController::Instance().GetUiText(i);
}

class ReducedBoardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(5);
        ReaderShell::ResetForTests();
        ResetScreenSingletons();
        KVDownloadList::ResetForTests();
        ClientLists::ResetForTests();
        AppController::Instance().SetScreenSize(176, 220);
        // The control pictures cut from the build's own sheet and the build's own boards, as
        // its start has them.
        InstallReaderBuild(kReducedBuild);
        AppController::Instance().LoadControlSkin();
        DataFolders::Instance().GetPrivateSettings()->SetDefaults();
        EventRouter& router = EventRouter::Instance();
        ClientLists::Attach(router.GetList(EventRouter::kListCatalog), router.GetList(EventRouter::kListPrices),
                            router.GetList(EventRouter::kListCategories), router.GetList(EventRouter::kListDownloads));
        m_worker.post = &RecordRequest;
        m_worker.localData = &AnswerLocal;
        g_requests.clear();
        g_answer = 1;
        DrainQueue();
    }

    void TearDown() override
    {
        if (m_board) {
            UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
            delete m_board;
        }
        InstallReaderBuild(ReaderBuild{});
        {
            std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
            ClientLists::Downloads().RemoveAll();
        }
        for (int which : {EventRouter::kListCatalog, EventRouter::kListPrices})
            if (LockedPtrList* list = EventRouter::Instance().GetList(which))
                while (list->GetCount() > 0)
                    std::free(list->Detach(0));
        KVDownloadList::ResetForTests();
        ClientLists::ResetForTests();
        ResetScreenSingletons();
        DrainQueue();
        EndScreenTest();
    }

    template <class T>
    static T* NewItem()
    {
        return new (std::calloc(1, sizeof(T))) T();
    }

    static void AddCatalog(uint32_t id, const char16_t* title, const char16_t* issue, uint16_t sizeA,
                           uint16_t sizeB = 0)
    {
        auto* r = NewItem<CatalogRecord>();
        std::u16string t(title), s(issue);
        std::memcpy(r->title, t.c_str(), t.size() * 2);
        std::memcpy(r->second, s.c_str(), s.size() * 2);
        r->titleId = id;
        r->issueCount = sizeB ? 2 : 1;
        r->issues[0].magazineId = id;
        r->issues[0].value = sizeA;
        r->issues[1].magazineId = id + 1;
        r->issues[1].value = sizeB;
        EventRouter::Instance().GetList(EventRouter::kListCatalog)->Append(r);
    }

    static void AddPrice(uint32_t id, uint32_t word)
    {
        auto* r = NewItem<PriceRecord>();
        r->magazineId = id;
        r->value8 = word;
        r->value16 = 0x0800;
        r->value20 = 0x0F00;
        r->value24 = 0x1C00;
        EventRouter::Instance().GetList(EventRouter::kListPrices)->Append(r);
    }

    static void AddSuggestion(uint32_t id, const char16_t* title, DateStamp first, DateStamp second)
    {
        auto* r = NewItem<BookListRecord>();
        r->id = id;
        // A long title fills all its units, with no terminator inside the record.
        const std::u16string text(title);
        for (size_t i = 0; i < text.size() && i < BookListRecord::kTitleUnits; ++i)
            r->title[i] = text[i];
        r->first = first;
        r->second = second;
        EventRouter::Instance().GetList(EventRouter::kListCatalog)->Append(r);
    }

    static void AddDownload(uint32_t id, uint8_t state, uint8_t viewMark, uint16_t lastPage = 0,
                            uint16_t pageCount = 0)
    {
        AddDownloadRecord(id, state, viewMark, lastPage, pageCount, 900);
    }

    // The list request not taken: the board builds from the catalog list at once.
    NewMagBoardReduced* OpenOnline(int listKind)
    {
        const int answer = g_answer;
        g_answer = 0;
        NewMagBoard* made = NewMagBoard::Make(NewMagBoard::kBoardId, 176, 220, 0, nullptr, listKind,
                                              NewMagBoard::HandOver{});
        auto* board = dynamic_cast<NewMagBoardReduced*>(made);
        EXPECT_NE(board, nullptr);
        m_board = made;
        UIBoard::GetRoot()->AddChild(0, 0, made, 0, 0);
        UIBoard::GetRoot()->SetFocusedChild(made, 0);
        DrainQueue();
        g_answer = answer;
        return board;
    }

    downUIBoardReduced* OpenDownloads(int type)
    {
        UIBoard* made = MakeDownloadBoard(type, 0);
        auto* board = dynamic_cast<downUIBoardReduced*>(made);
        EXPECT_NE(board, nullptr);
        m_board = made;
        UIBoard::GetRoot()->AddChild(3, 36, made, 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(made, 0);
        return board;
    }

    static void Act(NewMagBoard* board, int node)
    {
        board->GetTree()->SetCurrentIndex(node);
        board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, 0, 0);
    }

    // The board taken down and the download list emptied, for the next case of a table.
    void CloseBoardAndForgetDownloads()
    {
        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        ClientLists::Downloads().RemoveAll();
    }

    static void MenuRow(downUIBoardReduced* board, int row)
    {
        board->GetMenuList()->SetSelection(row, 0);
        board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kMenuListId, uint32_t(row), 0);
    }

    // The frame as the screen shows it; written where QUILLORA_TEST_FRAMES says.
    static const plat::Surface& Frame(const char* name)
    {
        KVScreenImage::GetBackBuffer()->FillRect(Rect{0, 0, 176, 220}, MakeColour(255, 255, 255));
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface& s = *KVScreenImage::GetBackBuffer()->GetSurface();
        if (const char* dir = std::getenv("QUILLORA_TEST_FRAMES"))
            plat::ImageCodec::WritePngFile(s, std::string(dir) + "/" + name + ".png");
        return s;
    }

    // Whether anything but the white page is drawn inside r.
    static bool Ink(const plat::Surface& s, const Rect& r)
    {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (!(s.ColorAt(x, y) == plat::Color{255, 255, 255}))
                    return true;
        return false;
    }

    static plat::Color Pixel(const plat::Surface& s, int x, int y) { return s.ColorAt(x, y); }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};
    UIBoard* m_board = nullptr;
};

// ---- online magazine board ------------------------------------------------------------

// The fourth action asks the manager for the offer box of a charged magazine; the chosen
// offer goes to the service with its number, the running choice shows its text, and each
// answer of the service, a failure and a refused posting end it with their message.
TEST_F(ReducedBoardsTest, MagazineChoiceOffersPostsAndShowsEachOutcome)
{
    AddCatalog(6000, u"Spring", u"24-05A-extra", 1500);
    AddPrice(6000, 0x0332);
    NewMagBoardReduced* board = OpenOnline(0);
    ASSERT_NE(board->GetTree(), nullptr);
    EXPECT_EQ(board->GetTree()->GetRootNode()->GetChildCount(), 4);
    Act(board, 3);
    EXPECT_TRUE(Posted(screenmsg::kOffersAsked));
    EXPECT_EQ(Sent(request::kOnlineBoard), 0);

    struct Case {
        uint32_t code, wParam, lParam;
        int tip;
    };
    const Case cases[] = {
        // Status 0 is an answer of the service: no network failure is reported for it.
        {0x300F, 0, 0, 0}, {0x300F, 1, 0, 31}, {0x300F, 2, 0, 29}, {0x300F, 3, 0, 29},
        {notify::kError, 7, request::kOnlineBoard, 88},
    };
    for (const Case& c : cases) {
        g_requests.clear();
        board->ChooseOffer(2);
        ASSERT_EQ(Sent(request::kOnlineBoard), 1);
        EXPECT_EQ(g_requests.back().a, 6000u);
        EXPECT_EQ(g_requests.back().b, 3u);
        EXPECT_EQ(g_requests.back().priority, 2u);
        EXPECT_TRUE(board->IsBusy());
        EXPECT_TRUE(board->IsChoiceRunning());
        if (c.tip == 31)
            Frame("reduced-online-choice-running");
        board->HandleSysMsg(c.code, c.wParam, c.lParam, 0);
        EXPECT_FALSE(board->IsBusy()) << c.wParam;
        EXPECT_FALSE(board->IsChoiceRunning()) << c.wParam;
        if (!c.tip) {
            EXPECT_FALSE(board->IsMessageShown()) << c.wParam;
            continue;
        }
        ASSERT_TRUE(board->IsMessageShown());
        EXPECT_EQ(std::u16string(board->GetMessage()), Tip(c.tip)) << c.code << " " << c.wParam;
        if (c.tip == 31) {
            const plat::Surface& s = Frame("reduced-online-choice-accepted");
            // The message box over the top of the cover: its outline and its face; the
            // title below the cover and the price column beside it stay uncovered.
            const Rect& box = NewMagBoardReduced::kGeometry.messageArea;
            EXPECT_EQ(Pixel(s, 100, box.y), (plat::Color{110, 110, 110}));
            EXPECT_EQ(Pixel(s, box.x + box.w - 4, box.y + box.h - 4), (plat::Color{239, 239, 239}));
            EXPECT_LE(box.y + box.h, 54) << "clear of the price";
            EXPECT_LE(box.y + box.h, 102) << "clear of the title";
        }
    }
    // A posting the queue refuses ends the choice at once; entries outside the box post nothing.
    g_answer = 0;
    board->ChooseOffer(0);
    EXPECT_FALSE(board->IsBusy());
    EXPECT_EQ(std::u16string(board->GetMessage()), Tip(88));
    g_requests.clear();
    for (int index : {-1, 3, 100})
        board->ChooseOffer(index);
    EXPECT_EQ(Sent(request::kOnlineBoard), 0);
}

// A magazine without charge has nothing to choose: the tip says so and nothing is asked.
TEST_F(ReducedBoardsTest, FreeMagazineShowsTheTipAndAsksNothing)
{
    AddCatalog(6000, u"Spring", u"24-05A", 1500);
    AddPrice(6000, 0);
    NewMagBoardReduced* board = OpenOnline(0);
    g_requests.clear();
    Act(board, 3);
    EXPECT_FALSE(Posted(screenmsg::kOffersAsked));
    EXPECT_TRUE(g_requests.empty());
    ASSERT_TRUE(board->IsMessageShown());
    EXPECT_EQ(std::u16string(board->GetMessage()), Tip(53));
    EXPECT_EQ(std::u16string(board->GetPriceText()), Ui(37));
    Frame("reduced-online-free-tip");
}

// Read now, download and the choice need the price first: it is asked for with nothing
// shown, and its arrival runs the action; a price that still does not come is not asked
// for again and again.
TEST_F(ReducedBoardsTest, PaidActionsAskThePriceFirstAndRunOnItsArrival)
{
    AddCatalog(6000, u"Spring", u"24-05A", 1500);
    NewMagBoardReduced* board = OpenOnline(0);
    for (int node : {1, 2, 3}) {
        g_requests.clear();
        Act(board, node);
        ASSERT_EQ(Sent(request::kPrice), 1) << node;
        EXPECT_EQ(g_requests.back().a, 6000u);
        EXPECT_FALSE(board->IsBusy());
        EXPECT_EQ(Sent(request::kReadingDownload), 0);
    }
    g_requests.clear();
    board->HandleSysMsg(notify::kPriceReady, 0, 0, 0);
    EXPECT_EQ(Sent(request::kPrice), 0);
    EXPECT_TRUE(board->IsMessageShown());

    AddPrice(6000, 0x0332);
    board->HandleSysMsg(notify::kPriceReady, 0, 0, 0);
    EXPECT_TRUE(Posted(screenmsg::kOffersAsked));
}

// Read now waits for the first page on any taken posting, the one with local data too;
// only a refused one opens what is on the device.
TEST_F(ReducedBoardsTest, ReadNowWaitsUnlessTheRequestIsRefused)
{
    AddCatalog(6000, u"Spring", u"24-05A", 1500);
    AddPrice(6000, 0x0100);
    NewMagBoardReduced* board = OpenOnline(0);
    for (int answer : {1, 2}) {
        g_answer = answer;
        g_requests.clear();
        Act(board, 1);
        ASSERT_EQ(Sent(request::kReadingDownload), 1);
        EXPECT_EQ(g_requests.back().a, 6000u);
        EXPECT_TRUE(board->IsBusy()) << answer;
        {
            // The picture and the caption (drawn 5 rows below the indicator's top, 12 high)
            // stand on the soft keys' rows, whole, and end before the right soft key.
            const Rect busy = board->GetBusyIndicator()->GetRect();
            EXPECT_GE(busy.y + 5, reduced::kSoftKeyY);
            EXPECT_LE(busy.y + 5 + 12, 220);
            EXPECT_LE(busy.x + busy.w, reduced::kMagSoftRightX);
        }
        board->HandleEvent(kEventKeyUp, int32_t(kKeyUp), 0, 0);
        board->HandleUserMsg(kNotifyFocusGained, NewMagBoard::kTreeId, 0, 0);
        EXPECT_FALSE(board->IsBusy());
    }
    g_answer = 0;
    Act(board, 1);
    EXPECT_FALSE(board->IsBusy());
}

// The texts beside the cover: the price in its words, the free word, the smaller edition's
// size, the issue's date and name read from its field as the home screen reads it (year in
// units 0-3, month in 5-6, name from 9); the column stands whole inside the frame, "1023K"
// and the issue's name included. The price question holds only the cut parts of its tips
// and fits its buffer.
TEST_F(ReducedBoardsTest, PriceSizeIssueAndConfirmationTexts)
{
    AddCatalog(6000, u"Spring", u"2024.06. 第13期", 1500, 1023);
    AddCatalog(6010, u"Summer", u"2024.07. 第14期", 0, 2048);
    AddPrice(6000, 0x0332);
    NewMagBoardReduced* board = OpenOnline(2);
    EXPECT_EQ(std::u16string(board->GetPriceText()), u"3.50");
    EXPECT_EQ(std::u16string(board->GetSizeText()), u"1023K");
    EXPECT_EQ(std::u16string(board->GetIssueText()), u"24.06");
    EXPECT_EQ(std::u16string(board->GetIssueTail()), u"第13期");
    {
        // Red ink of the column (price, size, name at y 54, 67, 80) ends before the frame's
        // right strips: nothing of it is cut at the screen's edge.
        const plat::Surface& column = Frame("reduced-online-column");
        int ink = 0, right = 0;
        for (int32_t y = 50; y < 96; ++y)
            for (int32_t x = 126; x < 176; ++x)
                if (column.ColorAt(x, y) == plat::Color{255, 0, 0}) {
                    ++ink;
                    right = std::max(right, x);
                }
        EXPECT_GT(ink, 60);
        EXPECT_LT(right, 172) << "the column runs into the frame";
    }
    Act(board, 2);
    EXPECT_TRUE(Posted(screenmsg::kPriceAsked));
    const std::u16string text = board->GetPriceConfirmText();
    EXPECT_LE(text.size(), size_t(NewMagBoard::kConfirmUnits));
    EXPECT_EQ(text.substr(0, std::min<size_t>(9, Tip(47).size())), Tip(47).substr(0, 9));
    EXPECT_NE(text.find(u"3.50" + Tip(56)), std::u16string::npos);
    EXPECT_NE(text.find(u",\r\n" + Ui(52)), std::u16string::npos);
    // The balance starts its own line, so the box's wrap never cuts its amount.
    EXPECT_NE(text.find(u",\r\n" + Tip(58).substr(0, 8)), std::u16string::npos);
    // Two records in the strip: two frames drawn, none at the third place.
    const plat::Surface& s = Frame("reduced-online-strip");
    EXPECT_EQ(board->GetStrip()->GetItemCount(), 2);
    EXPECT_TRUE(Ink(s, Rect{14, 76, 6, 20}));
    EXPECT_FALSE(Ink(s, Rect{14, 132, 6, 20}));
    // The next record: the larger size when the smaller is 0, the free word without a price.
    board->HandleUserMsg(kNotifyListDown, NewMagBoard::kStripId, 0, 0);
}

// The text list wraps from its last row to the first, with that record's price.
TEST_F(ReducedBoardsTest, ListWrapsToTheFirstRecordAndHasNoArrows)
{
    for (uint32_t i = 0; i < 12; ++i)
        AddCatalog(6000 + 10 * i, u"Title", u"24-05A", 1500);
    AddPrice(6000, 0x0132);
    NewMagBoardReduced* board = OpenOnline(0);
    ASSERT_NE(board->GetList(), nullptr);
    EXPECT_EQ(board->GetUpArrow(), nullptr);
    board->SetFocusedChild(board->GetList(), 1);
    for (int i = 0; i < 11; ++i)
        board->GetList()->HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0);
    EXPECT_EQ(board->GetSelectedIndex(), 11);
    EXPECT_EQ(std::u16string(board->GetPriceText()), Ui(37));
    board->GetList()->HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0);
    EXPECT_EQ(board->GetSelectedIndex(), 0);
    EXPECT_EQ(std::u16string(board->GetPriceText()), u"1.50");
    // Rows of 15: ten to the list's 150 pixels.
    EXPECT_EQ(board->GetList()->GetItemHeight(), 15);
    EXPECT_EQ(board->GetList()->GetRowsPerPage(), 10);
    const plat::Surface shown = Frame("reduced-online-list");
    // The clock stands on the bottom bar between the soft keys, where the home screen's does.
    ASSERT_EQ(board->GetClock()->IsClockShown(), 1);
    board->GetClock()->HideClock();
    const plat::Surface& hidden = Frame("reduced-online-list-noclock");
    int changed = 0;
    for (int y = 207; y < 220; ++y)
        for (int x = 0; x < 176; ++x)
            if (!(shown.ColorAt(x, y) == hidden.ColorAt(x, y))) {
                ++changed;
                EXPECT_TRUE(x >= 73 && x < 73 + 52) << x << "," << y;
            }
    EXPECT_GT(changed, 10);
}

// ---- download board ---------------------------------------------------------------------

// The five menu rows open the five pages; the picture pages page by one magazine, the text
// pages by nine rows.
TEST_F(ReducedBoardsTest, DownloadBoardFivePages)
{
    for (uint32_t i = 0; i < 3; ++i)
        AddDownload(7000 + 10 * i, 3, 1, 2, 20);
    AddDownload(7100, 3, 2, 5, 10);
    for (uint32_t i = 0; i < 10; ++i)
        AddDownload(8000 + 10 * i, 2, 0);
    DataFolders::Instance().GetPrivateSettings()->lastMagazineId = 0;
    downUIBoardReduced* board = OpenDownloads(0);
    EXPECT_EQ(board->GetPageKind(), 5);
    EXPECT_EQ(board->GetMenuList()->GetItemCount(), 5);
    EXPECT_EQ(board->GetRect().w, 170);
    Frame("reduced-downloads-page5");

    struct Case {
        int row;
        int16_t page;
        int rowsPerPage;
        int rows;
        int scrollPages;  // 0: no scroll bar
        const char* frame;
    };
    const Case cases[] = {
        {1, 2, 1, 3, 3, "reduced-downloads-page2"},
        {2, 3, 1, 1, 0, "reduced-downloads-page3"},
        {3, 4, 9, 10, 2, "reduced-downloads-page4"},
    };
    for (const Case& c : cases) {
        MenuRow(board, c.row);
        EXPECT_EQ(board->GetPageKind(), c.page);
        EXPECT_EQ(board->GetRowsPerPage(), c.rowsPerPage);
        EXPECT_EQ(board->GetRowCount(), c.rows);
        EXPECT_EQ(board->FindChild(downUIBoard::kScrollId) != nullptr, c.scrollPages > 0) << c.page;
        if (c.scrollPages) {
            EXPECT_EQ(board->GetScrollBar()->GetMaximum(), c.scrollPages);
        }
        const plat::Surface& s = Frame(c.frame);
        // The panel behind the detail buttons, which end with it (24 x 33 from y 156).
        EXPECT_EQ(Pixel(s, 59, 172), (plat::Color{235, 245, 254})) << c.page;
        EXPECT_NE(Pixel(s, 80, 186), (plat::Color{255, 255, 255})) << c.page;
        EXPECT_EQ(Pixel(s, 80, 193), (plat::Color{255, 255, 255})) << c.page;
        // The first button's dark symbol stands over the panel, not under the background.
        int symbol = 0;
        for (int y = 157; y < 188; ++y)
            for (int x = 62; x < 82; ++x)
                symbol += Pixel(s, x, y).r < 100 && Pixel(s, x, y).b > 60;
        EXPECT_GT(symbol, 10) << c.page;
    }
    // The progress of a magazine, no size.
    MenuRow(board, 1);
    // The pages start a line of their own: "2/20" is never cut by the 50-pixel line's wrap.
    EXPECT_EQ(std::u16string(board->GetStatusProgress()), Ui(15) + u":\r\n2/20" + Ui(16));
    EXPECT_EQ(std::u16string(board->GetStatusSize()), u"");
    // Nine in the queue: no scroll bar.
    {
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        std::free(ClientLists::Downloads().Detach(ClientLists::Downloads().GetCount() - 1));
    }
    MenuRow(board, 3);
    EXPECT_EQ(board->GetRowCount(), 9);
    EXPECT_EQ(board->FindChild(downUIBoard::kScrollId), nullptr);
    MenuRow(board, 4);
    EXPECT_EQ(board->GetPageKind(), downUIBoardReduced::kPageSuggestions);
}

// A stalled partial download's status line (issue, "downloaded", the page count and why it
// stalled) stands inside the board, above the bottom bar.
TEST_F(ReducedBoardsTest, StalledRowsStatusLineEndsInsideTheBoard)
{
    for (int reason : {WorkerRequests::kStalledIncomplete, WorkerRequests::kStalledUndeliverable}) {
        SCOPED_TRACE(reason);
        m_worker.stalled = [&](uint32_t id) { return id == 8000 ? reason : 0; };
        AddDownload(8000, 2, 0, 3, 5);
        downUIBoardReduced* board = OpenDownloads(0);
        MenuRow(board, 3);
        const int32_t bottom = InkOfControl(*board->GetStatusLine(), [&](const std::string& name) {
            return plat::Surface(Frame(("reduced-queue-stalled-status-" + name).c_str()));
        }).Bottom();
        const Rect r = board->GetRect();
        EXPECT_GT(bottom, r.y + r.h / 2) << "the status line is drawn";
        EXPECT_LE(bottom, r.y + r.h);
        CloseBoardAndForgetDownloads();
    }
    m_worker.stalled = nullptr;
}

// The queue hears that the service cannot complete or deliver the magazine it fetches: the
// row stops being shown as running, the start button comes back, and the notice stands whole
// inside the 176-pixel screen.
TEST_F(ReducedBoardsTest, ADownloadThatStallsIsToldOnTheQueue)
{
    const struct {
        uint32_t error;
        int stall;
        int tip;
    } cases[] = {{notify::kErrorServiceIncomplete, WorkerRequests::kStalledIncomplete, 108},
                 {notify::kErrorServiceUndeliverable, WorkerRequests::kStalledUndeliverable, 109}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        int stall = 0;
        m_worker.stalled = [&](uint32_t id) { return id == 8000 ? stall : 0; };
        AddDownload(8000, 2, 0, 3, 5);
        downUIBoardReduced* board = OpenDownloads(0);
        MenuRow(board, 3);
        ASSERT_EQ(board->GetRunningRow(), 0);
        stall = c.stall;
        board->HandleSysMsg(notify::kError, notify::ErrorParam(c.error, request::kBackgroundDownload),
                            request::kBackgroundDownload, 0);
        const std::u16string tip = AppController::Instance().GetTipText(c.tip);
        ASSERT_NE(board->GetStatusBoxText(), nullptr);
        EXPECT_EQ(std::u16string(board->GetStatusBoxText()), tip);
        EXPECT_EQ(board->GetRunningRow(), -1);
        EXPECT_NE(board->GetButton(downUIBoard::kStartId)->GetParent(), nullptr);
        const Rect box = board->GetLayout().statusBox;
        EXPECT_LE(box.x + box.w, 176);
        const plat::Surface& s = Frame("reduced-queue-stall-notice");
        // The box's grey rim shows on both sides.
        for (int x : {box.x, box.x + box.w - 1})
            EXPECT_EQ(Pixel(s, x, box.y + box.h / 2), (plat::Color{110, 110, 110})) << x;
        CloseBoardAndForgetDownloads();
    }
    m_worker.stalled = nullptr;
}

// The scroll bar stands wholly inside the board, its lower arrow too, on the pictures' pages
// and on the download list.
TEST_F(ReducedBoardsTest, DownloadBoardScrollBarShowsItsLowerArrowWhole)
{
    for (uint32_t i = 0; i < 3; ++i)
        AddDownload(7000 + 10 * i, 3, 1, 2, 20);
    for (uint32_t i = 0; i < 10; ++i)
        AddDownload(8000 + 10 * i, 2, 0);
    downUIBoardReduced* board = OpenDownloads(0);
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        MenuRow(board, row);
        ASSERT_NE(board->FindChild(downUIBoard::kScrollId), nullptr);
        const Rect bar = board->GetScrollBar()->GetRect();
        EXPECT_LE(bar.y + bar.h, board->GetRect().h) << "the lower arrow inside the board";
        const plat::Surface& shown = Frame(row == 1 ? "reduced-scroll-opened" : "reduced-scroll-queue");
        // The bar's lowest rows hold its arrow's dark ink, above the board's edge.
        int lowest = 0;
        for (int x = 3 + bar.x; x < 3 + bar.x + bar.w; ++x)
            for (int y = 36 + bar.y + bar.h - 12; y < 36 + bar.y + bar.h; ++y)
                lowest += shown.ColorAt(x, y).r < 100;
        EXPECT_GT(lowest, 3) << "the lower arrow is drawn";
    }
}

// The suggestions page asks for the book list with argument 1; its rows are the book-list
// records of the shared list (a catalog record among them is skipped), listed when the list
// arrives and only once; the status line shows the two dates.
TEST_F(ReducedBoardsTest, SuggestionsPageListsBookRecordsWithTheirDates)
{
    AddCatalog(6000, u"Catalog", u"24-05A", 1500);
    AddSuggestion(1, u"Morning tea", {2024, 5, 1}, {2024, 6, 30});
    AddSuggestion(2, u"An evening title that fills every unit of it", {2023, 12, 9}, {2024, 1, 2});
    downUIBoardReduced* board = OpenDownloads(0);
    g_requests.clear();
    g_answer = 1;
    MenuRow(board, 4);
    ASSERT_EQ(Sent(request::kBookList), 1);
    EXPECT_EQ(g_requests.back().a, 1u);
    EXPECT_EQ(g_requests.back().priority, 2u);
    EXPECT_EQ(board->GetItemList()->GetItemCount(), 0);
    // Another phase is not this list.
    board->HandleSysMsg(notify::kListReady, 0, 1, 0);
    EXPECT_EQ(board->GetItemList()->GetItemCount(), 0);
    board->HandleSysMsg(notify::kListReady, 0, 5, 0);
    ASSERT_EQ(board->GetSuggestionCount(), 2);
    EXPECT_EQ(std::u16string(board->GetItemList()->GetItemText(0)), u"Morning tea");
    EXPECT_EQ(std::u16string(board->GetItemList()->GetItemText(1)).size(), size_t(BookListRecord::kTitleUnits));
    // The label and each date on a line of its own, each date short enough for the line.
    EXPECT_EQ(std::u16string(board->GetStatusName()), Tip(60));
    EXPECT_EQ(std::u16string(board->GetStatusDates()), u"\r\n24.5.1\r\n24.6.30");
    EXPECT_EQ(std::u16string(board->GetStatusLine()->GetLabel(0)), Tip(60));
    {
        // Three lines from the status line's top (y 146): nothing in its last 20 rows, above
        // the frame's line.
        const plat::Surface& s = Frame("reduced-downloads-suggestions");
        EXPECT_TRUE(Ink(s, Rect{6, 146, 50, 12}));
        EXPECT_FALSE(Ink(s, Rect{6, 186, 48, 20}));
    }
    board->GetItemList()->SetSelection(1, 0);
    board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kItemListId, 1, 0);
    EXPECT_EQ(std::u16string(board->GetStatusDates()).substr(0, 4), u"\r\n23");
    // The list again while the page lists items: nothing changes.
    AddSuggestion(3, u"Late", {2024, 1, 1}, {2024, 1, 2});
    board->HandleSysMsg(notify::kListReady, 0, 5, 0);
    EXPECT_EQ(board->GetSuggestionCount(), 2);

    // A posting not taken lists what the device holds at once.
    MenuRow(board, 0);
    g_answer = 0;
    MenuRow(board, 4);
    EXPECT_EQ(board->GetSuggestionCount(), 3);
}

}  // namespace
