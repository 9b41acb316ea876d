// The online magazine board and the customisation board against a catalog list filled by
// hand, with the requests they post recorded and answered as from local data.
#include "AppController.h"
#include "CatalogRecord.h"
#include "CustomizePerSon.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "HomeCommon.h"
#include "KVEditor.h"
#include "LockedPtrList.h"
#include "KVScreenImage.h"
#include "LastError.h"
#include "MagBoardCommon.h"
#include "NewMagBoard.h"
#include "PriceRecord.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ServiceHooks.h"
#include "PostedRequests.h"
#include "ScreenTestSetUp.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "TreeNode.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UITree.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/ImageCodec.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

namespace {

int g_answer = 2;

int RecordRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    KeepRequest(code, a, b, priority);
    return g_answer;
}

int AnswerLocal(uint32_t, uint32_t, uint32_t)
{
    return 1;
}

class MagBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpScreenTest(m_dir);
        m_worker.post = &RecordRequest;
        m_worker.localData = &AnswerLocal;
        g_requests.clear();
        g_answer = 2;
        DrainQueue();
    }

    void TearDown() override
    {
        // The catalog and price records are the test's own.
        for (int which : {EventRouter::kListCatalog, EventRouter::kListPrices})
            if (LockedPtrList* list = EventRouter::Instance().GetList(which))
                while (list->GetCount() > 0)
                    std::free(list->Detach(0));
        EventRouter::ResetForTests();
        UIBoard::ResetRootForTests();
        AppController::ResetForTests();
        plat::Clock::UseReal();
        plat::SetProgramFolder("");
    }

    static std::u16string Tip(int n) { return AppController::Instance().GetTipText(n); }

    static void AddRecord(uint32_t id, const char16_t* title, const char16_t* issue)
    {
        void* p = std::malloc(sizeof(CatalogRecord));
        auto* r = new (p) CatalogRecord();
        for (int i = 0; title[i] && i < 30; ++i)
            r->title[i] = title[i];
        for (int i = 0; issue[i] && i < 30; ++i)
            r->second[i] = issue[i];
        r->titleId = id;
        r->issueCount = 1;
        r->issues[0].magazineId = id;
        r->issues[0].value = 1500;
        EventRouter::Instance().GetList(EventRouter::kListCatalog)->Append(r);
    }

    static void AddPrice(uint32_t id, uint32_t word)
    {
        void* p = std::malloc(sizeof(PriceRecord));
        auto* r = new (p) PriceRecord();
        r->magazineId = id;
        r->value8 = word;
        EventRouter::Instance().GetList(EventRouter::kListPrices)->Append(r);
    }

    std::unique_ptr<NewMagBoard> OpenBoard(int listKind, int records)
    {
        for (int i = 0; i < records; ++i)
            AddRecord(6000 + uint32_t(i), u"Spring", u"2024-05 A");
        auto board = std::make_unique<NewMagBoard>(NewMagBoard::kBoardId, 240, 320, 0, nullptr, listKind,
                                                   NewMagBoard::HandOver{});
        UIBoard::GetRoot()->AddChild(0, 0, board.get(), 0, 0);
        UIBoard::GetRoot()->SetFocusedChild(board.get(), 0);
        return board;
    }

    static void Key(UIBase* target, uint32_t key) { target->HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};
};

// Twenty issues: the last page is 1, and walking down to row 19 never puts it on page 2;
// the down arrow goes at the last page and the up arrow comes.
TEST_F(MagBoardTest, ListPagesByTenAndRowNineteenStaysOnTheLastPage)
{
    auto board = OpenBoard(0, 20);
    ASSERT_NE(board->GetList(), nullptr);
    EXPECT_EQ(board->GetLastPage(), 1);
    EXPECT_TRUE(board->GetDownArrow()->IsVisible());
    EXPECT_FALSE(board->GetUpArrow()->IsVisible());
    board->SetFocusedChild(board->GetList(), 1);
    for (int i = 0; i < 19; ++i)
        Key(board->GetList(), kKeyDown);
    EXPECT_EQ(board->GetList()->GetSelection(), 19);
    EXPECT_EQ(board->GetSelectedIndex(), 19);
    EXPECT_EQ(board->GetCurrentPage(), 1);
    EXPECT_EQ(board->GetList()->GetFirstVisible(), 10);
    EXPECT_FALSE(board->GetDownArrow()->IsVisible());
    EXPECT_TRUE(board->GetUpArrow()->IsVisible());
    // Down from the last row wraps to the first issue on page 0.
    Key(board->GetList(), kKeyDown);
    EXPECT_EQ(board->GetSelectedIndex(), 0);
    EXPECT_EQ(board->GetCurrentPage(), 0);
}

TEST_F(MagBoardTest, PriceAndSizeTexts)
{
    // Whole units above the low byte, hundredths in it: always two digits after the point.
    AddPrice(6000, 0x0105);
    auto board = OpenBoard(0, 2);
    std::u16string price = board->GetPriceText();
    EXPECT_EQ(price, u"1.05" + Tip(56));
    EXPECT_EQ(std::u16string(board->GetSizeText()), u"1.4M");
    // A magazine whose price record has not come shows no price, never a free one; its
    // record's arrival shows it, and a record of 0 is free.
    Key(board->GetList(), kKeyDown);
    EXPECT_EQ(std::u16string(board->GetPriceText()), u"");
    AddPrice(6001, 0);
    board->HandleSysMsg(notify::kPriceReady, 0, 0, 0);
    EXPECT_EQ(std::u16string(board->GetPriceText()), u"0.00" + Tip(56));
}

// A class that lists nothing says so where the cover stands, in dark ink on the placeholder.
TEST_F(MagBoardTest, EmptyClassSaysThereIsNothingToShow)
{
    for (int listKind : {0, 2}) {
        SCOPED_TRACE(listKind);
        auto board = OpenBoard(listKind, 0);
        EXPECT_FALSE(board->HasRecord());
        EXPECT_TRUE(board->IsPlaceholderShown());
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface& frame = *KVScreenImage::GetBackBuffer()->GetSurface();
        int ink = 0;
        for (int y = 50; y < 130; ++y)
            for (int x = 122; x < 207; ++x)
                ink += frame.ColorAt(x, y) == plat::Color{17, 17, 17};
        EXPECT_GT(ink, 20);
        if (const char* dir = std::getenv("MAGBOARD_FRAMES"))
            plat::ImageCodec::WritePngFile(frame, std::string(dir) + "/newmagboard-empty-" +
                                                      std::to_string(listKind) + ".png");
        UIBoard::GetRoot()->RemoveChild(board.get(), 0, 0);
    }
}

// Read now posts the reading download of the shown edition; a local answer opens at once.
TEST_F(MagBoardTest, ReadNowPostsTheReadingDownload)
{
    auto board = OpenBoard(0, 3);
    g_requests.clear();
    g_answer = 1;
    board->GetTree()->SetCurrentIndex(1);
    board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kReadNode, 0);
    ASSERT_EQ(Sent(request::kReadingDownload), 1);
    EXPECT_EQ(g_requests.back().a, 6000u);
    EXPECT_TRUE(board->IsBusy());
    // A page of another magazine is not ours: the reading download is cancelled, nothing opens.
    board->HandleSysMsg(notify::kError, 0, request::kReadingDownload, 0);
    EXPECT_FALSE(board->IsBusy());
    EXPECT_TRUE(board->IsMessageShown());
}

// Whatever the board asked for, a storage that refused it is named in place of the request's
// own failure (which would blame the network or the magazine).
TEST_F(MagBoardTest, RequestRefusedByTheStorageSaysSo)
{
    const struct {
        uint32_t request;
        uint32_t error;
        int tip;
    } cases[] = {
        {request::kReadingDownload, kErrorStorageFull, 106}, {request::kOpenOnline, kErrorStorageFull, 106},
        {request::kListById, kErrorStorageLocked, 107},      {request::kReadingDownload, kErrorStorageLocked, 107},
        {request::kReadingDownload, 241, 44},                {request::kListById, 240, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.request << std::dec << " error " << c.error);
        auto board = OpenBoard(0, 3);
        board->HandleSysMsg(notify::kError, c.error, c.request, 0);
        ASSERT_TRUE(board->IsMessageShown());
        EXPECT_EQ(std::u16string(board->GetMessage()), std::u16string(home::TipText(c.tip)));
        UIBoard::GetRoot()->ClearChildren();
        board.reset();
        LockedPtrList* catalog = EventRouter::Instance().GetList(EventRouter::kListCatalog);
        while (catalog->GetCount() > 0)
            std::free(catalog->Detach(0));
    }
}

// The board's wait ends with the failure of what it asked for (a login run for it included);
// another request's failure leaves it waiting.
TEST_F(MagBoardTest, OnlyItsOwnFailureEndsTheWait)
{
    const struct {
        const char* what;
        uint32_t wParam, lParam;
        bool ends;
    } cases[] = {
        {"the account data", notify::ErrorParam(3, request::kAccountData), request::kAccountData, false},
        {"a background download", notify::ErrorParam(241, request::kBackgroundDownload), request::kLogin, false},
        {"an article's picture", notify::ErrorParam(0, 4), request::kWebContentQuiet, false},
        // The board's own (the message then stays from the first).
        {"a login run for the reading download", notify::ErrorParam(241, request::kReadingDownload), request::kLogin, true},
        {"the reading download", 0, request::kReadingDownload, true},
    };
    auto board = OpenBoard(0, 3);
    g_answer = 1;
    board->GetTree()->SetCurrentIndex(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kReadNode, 0);
        ASSERT_TRUE(board->IsBusy());
        board->HandleSysMsg(notify::kError, c.wParam, c.lParam, 0);
        EXPECT_EQ(board->IsBusy(), !c.ends);
        EXPECT_EQ(board->IsMessageShown(), c.ends);
    }
}

// A charged magazine asks first: the confirmation text carries the price, and the manager
// is asked to show the box; accepting asks for the magazine's flag.
TEST_F(MagBoardTest, ChargedMagazineAsksBeforeDownloading)
{
    AddPrice(6000, 0x0332);
    auto board = OpenBoard(0, 1);
    DrainQueue();
    board->GetTree()->SetCurrentIndex(2);
    board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kDownloadNode, 0);
    EXPECT_TRUE(Posted(screenmsg::kPriceAsked));
    const std::u16string text = board->GetPriceConfirmText();
    EXPECT_NE(text.find(u"3.50"), std::u16string::npos);
    g_requests.clear();
    board->RequestMagazineFlag();
    ASSERT_EQ(Sent(request::kMagazineFlag), 1);
    EXPECT_EQ(g_requests.back().a, 6000u);
    // Declined: nothing further was asked.
    g_requests.clear();
    board->HandleSysMsg(notify::kFlagResult, 3, 6000, 0);
    EXPECT_TRUE(board->IsMessageShown());
    EXPECT_EQ(g_requests.size(), 0u);
}

// Once the charge is sent the board holds every key and tap until the service's answer: the
// back key and a tap on the back button leave nothing behind, the board says it is busy. The
// answer queues the issue or shows the refusal (or the failure), and frees the board; only
// then does the back key hand the screen back. A charge the queue refuses was never sent:
// nothing is held and the failure is said.
TEST_F(MagBoardTest, SentChargeHoldsTheBoardUntilItsAnswerComes)
{
    const struct {
        const char* what;
        uint32_t code, wParam, lParam;
        bool queued;
        int tip;  // the message the answer leaves; 0 none
    } cases[] = {
        {"granted", notify::kFlagResult, 0, 6000, true, 0},
        {"granted and flagged", notify::kFlagResult, 1, 6000, true, 0},
        {"flagged before", notify::kFlagResult, 2, 6000, true, 0},
        {"refused", notify::kFlagResult, 3, 6000, false, 29},
        {"failed", notify::kError, notify::ErrorParam(241, request::kMagazineFlag), request::kMagazineFlag, false, 48},
    };
    AddPrice(6000, 0x0332);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_answer = 2;  // the list from the device
        auto board = OpenBoard(0, 1);
        DrainQueue();
        g_answer = 1;
        ASSERT_NE(board->GetTree(), nullptr);
        board->GetTree()->SetCurrentIndex(2);
        const uint32_t shown = board->GetShownMagazineId();
        ASSERT_EQ(board->RequestMagazineFlag(), 1);
        EXPECT_EQ(board->GetPendingCharge(), 6000u);
        g_requests.clear();
        m_worker.ClearCalls();
        const struct {
            uint32_t code;
            int32_t p1, p2;
        } inputs[] = {{kEventKeyDown, int32_t(kKeySoftRight), 0}, {kEventKeyUp, int32_t(kKeySoftRight), 0},
                      {kEventPenDown, 215, 309}, {kEventPenUp, 215, 309}, {kEventKeyUp, int32_t(kKeyUp), 0},
                      {kEventKeyUp, int32_t(kKeySoftLeft), 0}};
        for (const auto& input : inputs)
            UIBoard::GetRoot()->HandleEvent(input.code, input.p1, input.p2, 0);
        EXPECT_FALSE(Posted(screenmsg::kOnlineBoardBack)) << "nothing handed back while the charge is out";
        EXPECT_EQ(g_requests.size(), 0u);
        ASSERT_NE(board->GetTree()->GetCurrentNode(), nullptr);
        EXPECT_EQ(board->GetTree()->GetCurrentNode()->GetId(), NewMagBoard::kDownloadNode) << "keys move nothing";
        ASSERT_TRUE(board->IsMessageShown());
        EXPECT_EQ(std::u16string(board->GetMessage()), Tip(33));
        EXPECT_TRUE(board->IsBusy());
        // The cover, or another request's failure, arriving while the charge is out leaves
        // the board busy: only the charge's answer ends the wait.
        board->HandleSysMsg(notify::kCoverReady, shown, 0, 0);
        board->HandleSysMsg(notify::kError, notify::ErrorParam(241, request::kCover), request::kCover, 0);
        EXPECT_TRUE(board->IsBusy()) << "still waiting for the charge";
        EXPECT_EQ(board->GetPendingCharge(), 6000u);

        board->HandleSysMsg(c.code, c.wParam, c.lParam, 0);
        EXPECT_EQ(board->GetPendingCharge(), 0u);
        EXPECT_FALSE(board->IsBusy());
        EXPECT_EQ(m_worker.Saw("AddToDownloadList", shown), c.queued);
        if (c.tip) {
            EXPECT_EQ(std::u16string(board->GetMessage()), Tip(c.tip));
        }
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
        EXPECT_TRUE(Posted(screenmsg::kOnlineBoardBack)) << "the answer frees the board";
        UIBoard::GetRoot()->RemoveChild(board.get(), 0, 0);
        board.reset();
        LockedPtrList* catalog = EventRouter::Instance().GetList(EventRouter::kListCatalog);
        while (catalog->GetCount() > 0)
            std::free(catalog->Detach(0));
    }
    // Refused by the queue: not sent, so nothing to wait for; the failure is said.
    g_answer = 2;
    auto board = OpenBoard(0, 1);
    DrainQueue();
    g_answer = 0;
    EXPECT_EQ(board->RequestMagazineFlag(), 0);
    EXPECT_EQ(board->GetPendingCharge(), 0u);
    EXPECT_FALSE(board->IsBusy());
    EXPECT_EQ(std::u16string(board->GetMessage()), Tip(48));
    UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
    EXPECT_TRUE(Posted(screenmsg::kOnlineBoardBack));
}

TEST_F(MagBoardTest, UnchargedMagazineWithoutPriceAsksForIt)
{
    auto board = OpenBoard(0, 1);
    g_requests.clear();
    g_answer = 1;
    board->GetTree()->SetCurrentIndex(2);
    board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kDownloadNode, 0);
    EXPECT_EQ(Sent(request::kPrice), 1);
    EXPECT_TRUE(board->IsBusy());
}

// Every message the board shows stands whole inside its box below the action tree, dark on
// the box's grey (4.5:1 or better, from the painted pixels), and leaves the issue's title,
// price and size exactly as they were: drawn with the built-in font and with the installed
// one where there is one. The time-out's message and the busy note of a sent charge included.
TEST_F(MagBoardTest, EveryMessageStandsWholeInItsBoxClearOfTheIssueTexts)
{
    const struct {
        const char* what;
        uint32_t code, wParam, lParam;
        int tip;  // 0: the time-out's cut text
    } answers[] = {
        {"queued", notify::kDownloadListResult, 0, 0, 28},
        {"queued before", notify::kDownloadListResult, 1, 0, 99},
        {"complete", notify::kDownloadListResult, 2, 0, 45},
        {"charge refused", notify::kFlagResult, 3, 6000, 29},
        {"charge failed", notify::kError, notify::ErrorParam(241, request::kMagazineFlag), request::kMagazineFlag, 48},
        {"list failed", notify::kError, notify::ErrorParam(3, request::kListById), request::kListById, 42},
        {"list timed out", notify::kError, notify::ErrorParam(241, request::kListById), request::kListById, 0},
        {"reading failed", notify::kError, notify::ErrorParam(3, request::kReadingDownload), request::kReadingDownload, 44},
        {"storage full", notify::kError, notify::ErrorParam(kErrorStorageFull, request::kReadingDownload),
         request::kReadingDownload, 106},
        {"storage locked", notify::kError, notify::ErrorParam(kErrorStorageLocked, request::kReadingDownload),
         request::kReadingDownload, 107},
    };
    const auto dark = [](const plat::Color& c) { return c.r < 80 && c.g < 80 && c.b < 80; };
    const auto luminance = [](plat::Color c) {
        const auto channel = [](uint8_t v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const Rect& box = NewMagBoard::kPocketPc.messageArea;
    const Rect& texts = NewMagBoard::kPocketPc.textArea;
    AddPrice(6000, 0x0332);
    plat::TextRenderer& renderer = plat::TextRenderer::Instance();
    for (plat::TextRenderer::Engine engine : {plat::TextRenderer::Engine::Builtin, plat::TextRenderer::Engine::FreeType}) {
        renderer.UseEngine(engine);
        if (renderer.CurrentEngine() != engine)
            continue;  // no installed font here
        g_answer = 2;
        auto board = OpenBoard(0, 1);
        DrainQueue();
        ASSERT_NE(board->GetTree(), nullptr);
        const int issueInk = RedIn(texts);
        ASSERT_GT(issueInk, 0);
        const auto check = [&](const std::string& what, const std::u16string& expected) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(board->IsMessageShown());
            EXPECT_EQ(std::u16string(board->GetMessage()), expected);
            EXPECT_EQ(RedIn(texts), issueInk) << "the title, price and size stay as they were";
            // The text's ink: all of it inside the box's border, none around it.
            const plat::Surface* s = KVScreenImage::GetBackBuffer()->GetSurface();
            int inside = 0, outside = 0;
            double darkest = 1.0;
            for (int32_t y = box.y - 10; y < box.y + box.h + 10; ++y)
                for (int32_t x = box.x - 10; x < box.x + box.w + 6; ++x) {
                    const plat::Color c = s->ColorAt(x, y);
                    if (!dark(c))
                        continue;
                    const bool in = x > box.x + 1 && x < box.x + box.w - 2 && y > box.y + 1 && y < box.y + box.h - 2;
                    (in ? inside : outside) += 1;
                    darkest = std::min(darkest, luminance(c));
                }
            EXPECT_GT(inside, 20) << "the text is drawn";
            EXPECT_EQ(outside, 0) << "the text stays inside its box";
            const double fill = luminance(s->ColorAt(box.x + 3, box.y + box.h / 2));
            EXPECT_GE((fill + 0.05) / (darkest + 0.05), 4.5);
        };
        for (const auto& a : answers) {
            board->HandleSysMsg(a.code, a.wParam, a.lParam, 0);
            check(a.what, a.tip ? Tip(a.tip) : std::u16string(AppController::Instance().GetUiText(135)).substr(0, 9));
        }
        // The note of a sent charge, while a key is held back.
        g_answer = 1;
        board->GetTree()->SetCurrentIndex(2);
        ASSERT_EQ(board->RequestMagazineFlag(), 1);
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
        check("charge out", Tip(33));
        board->HandleSysMsg(notify::kFlagResult, 3, 6000, 0);
        WriteScreenFrame("QUILLORA_TEST_FRAMES", "online-board-message");
        UIBoard::GetRoot()->RemoveChild(board.get(), 0, 0);
        board.reset();
        LockedPtrList* catalog = EventRouter::Instance().GetList(EventRouter::kListCatalog);
        while (catalog->GetCount() > 0)
            std::free(catalog->Detach(0));
    }
    renderer.UseEngine(plat::TextRenderer::Engine::Builtin);
}

// The frame is drawn for a look by a person.
TEST_F(MagBoardTest, BoardPaints)
{
    AddPrice(6000, 0x0105);
    auto board = OpenBoard(0, 12);
    UIBoard::GetRoot()->RedrawAll();
    KVScreenImage* back = KVScreenImage::GetBackBuffer();
    ASSERT_NE(back, nullptr);
    if (const char* dir = std::getenv("MAGBOARD_FRAMES"))
        plat::ImageCodec::WritePngFile(*back->GetSurface(), std::string(dir) + "/newmagboard-list.png");
}

// Preview of an issue whose file is not here yet asks for its header and keeps the worker's
// notifications: the customisation board it tried does not take them away.
TEST_F(MagBoardTest, PreviewWithoutTheFileAsksForItAndKeepsTheNotifications)
{
    auto board = OpenBoard(0, 2);
    g_requests.clear();
    g_answer = 1;
    board->GetTree()->SetCurrentIndex(0);
    board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kPreviewNode, 0);
    ASSERT_EQ(Sent(request::kOpenOnline), 1);
    EXPECT_EQ(g_requests.back().a, 6000u);
    EXPECT_EQ(board->GetCustomizeBoard(), nullptr);
    EXPECT_TRUE(board->IsBusy());
    EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(board.get()));
    // Another magazine's header is not the one waited for.
    board->HandleSysMsg(notify::kOpenedOnline, 6001, 0, 0);
    EXPECT_TRUE(board->IsBusy());
    // The header arrives, the file is still missing: the board stops waiting, says so and stays.
    board->HandleSysMsg(notify::kOpenedOnline, 6000, 0, 0);
    EXPECT_FALSE(board->IsBusy());
    EXPECT_EQ(board->GetCustomizeBoard(), nullptr);
    ASSERT_TRUE(board->IsMessageShown());
    EXPECT_EQ(std::u16string(board->GetMessage()), std::u16string(AppController::Instance().GetTipText(42)));
}

// A preview the queue will not fetch (offline) ends at once with its tip; a key pressed while
// a preview is fetched abandons it, and the busy indicator with it.
TEST_F(MagBoardTest, PreviewNeverWaitsForWhatWillNotCome)
{
    auto board = OpenBoard(0, 2);
    board->GetTree()->SetCurrentIndex(0);
    g_answer = 0;
    board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kPreviewNode, 0);
    EXPECT_FALSE(board->IsBusy());
    EXPECT_TRUE(board->IsMessageShown());

    g_answer = 1;
    board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kPreviewNode, 0);
    EXPECT_TRUE(board->IsBusy());
    board->HandleEvent(kEventKeyDown, int32_t(kKeyDown), 0, 0);
    EXPECT_FALSE(board->IsBusy());
    board->HandleSysMsg(notify::kOpenedOnline, 6000, 0, 0);
    EXPECT_EQ(board->GetCustomizeBoard(), nullptr);
}

}  // namespace

// A free magazine goes onto the download list through the worker the screens were given.
TEST_F(MagBoardTest, FreeMagazineIsQueuedThroughTheWorkerTheScreensWereGiven)
{
    AddPrice(6000, 0);
    auto board = OpenBoard(0, 1);
    FakeWorker alone;
    board->GetTree()->SetCurrentIndex(2);
    board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, NewMagBoard::kDownloadNode, 0);
    EXPECT_TRUE(alone.Saw("AddToDownloadList", 6000));
}
