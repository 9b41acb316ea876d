// The shared dialogs as the reduced build shows them on its 176 x 220 screen: the online
// board's offer, notice and price boxes, the account screen's boxes and the viewer's
// questions. Each is drawn with the reduced start's tables, its frame kept, and the pixels
// that tell whether it fits the screen pinned; its buttons are driven by keys and taps.
#include "AppController.h"
#include "ButtonCaptions.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "HomeCommon.h"
#include "KVCommTransaction.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVEditor.h"
#include "KVUserRegReduced.h"
#include "KVScreenImage.h"
#include "MainTop.h"
#include "NewMagBoard.h"
#include "NewMagBoardReduced.h"
#include "PriceRecord.h"
#include "QueueDrain.h"
#include "ReducedBuild.h"
#include "ReducedLayout.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "../screens/PostedRequests.h"
#include "../screens/ScreenTestSetUp.h"
#include "ServiceHooks.h"
#include "SysMSGInterface.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIDYMessageBox.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "UITree.h"
#include "platform/ImageCodec.h"
#include "platform/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

int NotTaken(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    KeepRequest(code, a, b, priority);
    return 0;
}

int NoLocalCheck(uint32_t, uint32_t, uint32_t)
{
    return 1;
}

const plat::Color kWhite{255, 255, 255};

class ReducedDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(5);
        Reset();
        m_worker.post = &NotTaken;
        m_worker.localData = &NoLocalCheck;
        g_requests.clear();
    }

    void TearDown() override
    {
        Reset();
        ScreenFactory::SetMakers(nullptr, nullptr);
        InstallReaderBuild(ReaderBuild{});
        ServiceHooks::SetLoginRequester(nullptr);
        EndScreenTest();
    }

    static void Reset()
    {
        KVCommTransaction::ResetForTests();
        ReaderShell::ResetForTests();
        for (int list = EventRouter::kListCatalog; list <= EventRouter::kListDownloads; ++list)
            EventRouter::Instance().GetList(list)->RemoveAll();
        ClientLists::ResetForTests();
        ResetScreenSingletons();
        DrainQueue();
        ReaderShell::Instance();
        AppController::Instance().SetScreenSize(176, 220);
        AppController::Instance().LoadControlSkin();
        AppController::Instance().GetSettings().onlineState = 1;
        EventRouter& router = EventRouter::Instance();
        ClientLists::Attach(router.GetList(EventRouter::kListCatalog), router.GetList(EventRouter::kListPrices),
                            router.GetList(EventRouter::kListCategories), router.GetList(EventRouter::kListDownloads));
        InstallScreens();
        InstallReaderBuild(kReducedBuild);
    }

    static void AddCatalog(uint32_t id)
    {
        auto* r = new (std::calloc(1, sizeof(CatalogRecord))) CatalogRecord();
        const std::u16string title = u"Spring", issue = u"24-05A";
        std::memcpy(r->title, title.c_str(), title.size() * 2);
        std::memcpy(r->second, issue.c_str(), issue.size() * 2);
        r->titleId = id;
        r->issueCount = 1;
        r->issues[0].magazineId = id;
        r->issues[0].value = 1500;
        EventRouter::Instance().GetList(EventRouter::kListCatalog)->Append(r);
    }

    static void AddPrice(uint32_t id, uint32_t word)
    {
        auto* r = new (std::calloc(1, sizeof(PriceRecord))) PriceRecord();
        r->magazineId = id;
        r->value8 = word;
        // The service's offers of a 2.50 issue: 7.50, 13.50 (saving 1.50) and 24.00 (saving 6.00).
        r->value16 = 0x0732;
        r->value20 = 0x0D32;
        r->value24 = 0x1800;
        EventRouter::Instance().GetList(EventRouter::kListPrices)->Append(r);
    }

    // The home screen, then the online board from its text list, as a chosen list opens it.
    static KVMain* OpenOnlineBoard()
    {
        AppController::Instance().GetViewState().SetAppMode(1);
        AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
        KVMain* main = KVMain::GetInstance();
        EXPECT_NE(main, nullptr);
        main->HandleSysMsg(8520, 1, 0, 0);
        EXPECT_NE(main->GetOnlineBoard(), nullptr);
        DrainQueue();
        g_requests.clear();
        return main;
    }

    // Runs the board's action and hands the manager what the board posted for it.
    static void Act(KVMain* main, int node)
    {
        NewMagBoard* board = main->GetOnlineBoard();
        board->GetTree()->SetCurrentIndex(node);
        board->HandleUserMsg(kNotifyTreeLeaf, NewMagBoard::kTreeId, 0, 0);
        Deliver(main);
    }

    // The window procedure's part: what the screens posted goes to the manager.
    static std::vector<uint32_t> Deliver(SysMSGInterface* main)
    {
        std::vector<uint32_t> codes;
        plat::Message m;
        for (int n = 0; n < 1000 && plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove); ++n) {
            if (m.msg == plat::MsgPaint) {
                plat::DispatchMessage(m);
                continue;
            }
            codes.push_back(m.msg);
            main->HandleSysMsg(m.msg, uint32_t(m.wparam), uint32_t(m.lparam), 0);
        }
        return codes;
    }

    static void Key(int32_t key)
    {
        UIBoard::GetRoot()->HandleEvent(kEventKeyDown, key, 0, 0);
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, key, 0, 0);
    }

    // Where a control stands on the screen.
    static Rect OnScreen(const UIBase* control)
    {
        const Rect r = control->GetRect();
        return Rect{control->GetOriginX() + r.x, control->GetOriginY() + r.y, r.w, r.h};
    }

    static void Tap(const UIBase* control)
    {
        const Rect r = OnScreen(control);
        UIBoard::GetRoot()->HandleEvent(kEventPenDown, r.x + r.w / 2, r.y + r.h / 2, 0);
        UIBoard::GetRoot()->HandleEvent(kEventPenUp, r.x + r.w / 2, r.y + r.h / 2, 0);
    }

    // The screen as shown; written where QUILLORA_TEST_FRAMES says.
    static const plat::Surface& Frame(const char* name)
    {
        KVScreenImage::GetBackBuffer()->FillRect(Rect{0, 0, 176, 220}, MakeColour(255, 255, 255));
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface& s = *KVScreenImage::GetBackBuffer()->GetSurface();
        if (const char* dir = std::getenv("QUILLORA_TEST_FRAMES"))
            plat::ImageCodec::WritePngFile(s, std::string(dir) + "/" + name + ".png");
        return s;
    }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};
};

// Whether anything but the white page is drawn at the screen's column x between y0 and y1.
bool InkInColumn(const plat::Surface& s, int x, int y0, int y1)
{
    for (int y = y0; y < y1; ++y)
        if (!(s.ColorAt(x, y) == kWhite))
            return true;
    return false;
}

// The magazine choice: the offer box stands inside the screen with its three offers and both
// buttons; Down and the left soft key choose the third offer, which the board posts with its
// number; the right soft key and a tap on the second button leave without a choice, a tap
// on the first chooses the checked offer.
TEST_F(ReducedDialogsTest, OfferBoxFitsTheScreenAndItsChoiceIsPosted)
{
    AddCatalog(6000);
    AddPrice(6000, 0x0232);
    KVMain* main = OpenOnlineBoard();
    Act(main, 3);
    UIDYMessageBox* box = main->GetDynamicBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetKind(), UIDYMessageBox::kOffers);
    const plat::Surface& s = Frame("reduced-dialog-offers");
    const Rect r = OnScreen(box);
    EXPECT_LE(r.x + r.w, 176);
    EXPECT_LE(r.y + r.h, 207);
    // The frame's outline on both sides and its foot, where the box stands.
    EXPECT_EQ(s.ColorAt(r.x + r.w - 1, r.y + r.h / 2), (plat::Color{34, 61, 111}));
    EXPECT_EQ(s.ColorAt(r.x, r.y + r.h / 2), (plat::Color{34, 61, 111}));
    EXPECT_EQ(s.ColorAt(r.x + r.w / 2, r.y + r.h - 1), (plat::Color{34, 61, 111}));
    captions::ExpectCaptionsWhole(box, "offer box");
    // Three offer rows, all inside the box; both buttons inside and drawn.
    UICheckBox* offers = box->GetOfferList();
    ASSERT_EQ(offers->GetItemCount(), 3);
    const Rect list = OnScreen(offers);
    EXPECT_GE(list.h, 3 * offers->GetItemHeight());
    // Each row's price and saving end inside the list: no ink between the list and the frame.
    for (int32_t y = list.y; y < list.y + list.h; ++y)
        for (int32_t x = list.x + list.w; x < r.x + r.w - 1; ++x) {
            const plat::Color c = s.ColorAt(x, y);
            EXPECT_FALSE(c.r < 80 && c.g < 80 && c.b < 80) << x << "," << y;
        }
    EXPECT_LE(list.y + list.h, OnScreen(box->GetFirstButton()).y);
    for (const UIButton* button : {box->GetFirstButton(), box->GetSecondButton()}) {
        ASSERT_NE(button, nullptr);
        const Rect b = OnScreen(button);
        EXPECT_GE(b.x, r.x);
        EXPECT_LE(b.x + b.w, r.x + r.w - 2);
        EXPECT_LE(b.y + b.h, r.y + r.h - 2);
        EXPECT_NE(s.ColorAt(b.x + 2, b.y + b.h / 2), (plat::Color{246, 249, 254})) << button->GetId();
        // Its caption stands in the middle of the face, clear of the border.
        const plat::Color caption{UIMessage::kCaptionStyle.r, UIMessage::kCaptionStyle.g, UIMessage::kCaptionStyle.b};
        int32_t first = -1, last = -1;
        for (int32_t x = b.x; x < b.x + b.w; ++x)
            for (int32_t y = b.y; y < b.y + b.h; ++y)
                if (s.ColorAt(x, y) == caption) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        ASSERT_GE(first, 0) << button->GetId();
        EXPECT_GE(first, b.x + 4) << button->GetId();
        EXPECT_LE(std::abs((first - b.x) - (b.x + b.w - 1 - last)), 4) << button->GetId();
    }
    // The text above the list, inside the frame.
    EXPECT_TRUE(InkInColumn(s, 12, r.y + 4, list.y));

    // Down twice and Enter: the third offer checked; the left soft key chooses it.
    Key(int32_t(kKeyDown));
    Key(int32_t(kKeyDown));
    Key(int32_t(kKeyEnter));
    EXPECT_EQ(box->GetCheckedIndex(), 2);
    Key(int32_t(kKeySoftLeft));
    const std::vector<uint32_t> posted = Deliver(main);
    EXPECT_NE(std::find(posted.begin(), posted.end(), uint32_t(kNotifyBoxFirst)), posted.end());
    EXPECT_EQ(main->GetDynamicBox(), nullptr);
    ASSERT_EQ(Sent(request::kOnlineBoard), 1);
    EXPECT_EQ(g_requests.back().a, 6000u);
    EXPECT_EQ(g_requests.back().b, 3u);
    EXPECT_EQ(g_requests.back().priority, 2u);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), main->GetOnlineBoard());

    // The right soft key, and a tap on the second button: no choice; a tap on the first:
    // the offer checked in the new box, the first.
    for (int way = 0; way < 3; ++way) {
        main->GetOnlineBoard()->HandleSysMsg(0x300F, 1, 0, 0);
        g_requests.clear();
        Act(main, 3);
        box = main->GetDynamicBox();
        ASSERT_NE(box, nullptr) << way;
        if (way == 0)
            Key(int32_t(kKeySoftRight));
        else if (way == 1)
            Tap(box->GetSecondButton());
        else
            Tap(box->GetFirstButton());
        Deliver(main);
        EXPECT_EQ(main->GetDynamicBox(), nullptr) << way;
        EXPECT_EQ(Sent(request::kOnlineBoard), way == 2 ? 1 : 0) << way;
        if (way == 2) {
            EXPECT_EQ(g_requests.back().b, 1u);
        }
    }
}

// The price question and the notice over the online board: their texts wrap inside the frame
// and their buttons stand inside it; the soft keys answer them.
TEST_F(ReducedDialogsTest, PriceQuestionAndNoticeFitTheScreen)
{
    struct Case {
        uint32_t code;
        uint8_t kind;
        const char* frame;
    } cases[] = {
        {8541, UIDYMessageBox::kTwoButtons, "reduced-dialog-price"},
        {8540, UIDYMessageBox::kOneButton, "reduced-dialog-notice"},
    };
    AddCatalog(6000);
    AddPrice(6000, 0x0232);
    KVMain* main = OpenOnlineBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.code == 8541)
            Act(main, 2);  // a charged magazine's download asks first
        else
            main->HandleSysMsg(c.code, 0, 0, 0);
        UIDYMessageBox* box = main->GetDynamicBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetKind(), c.kind);
        const plat::Surface& s = Frame(c.frame);
        const Rect r = OnScreen(box);
        EXPECT_LE(r.x + r.w, 176);
        EXPECT_LE(r.y + r.h, 207);
        EXPECT_EQ(s.ColorAt(r.x + r.w - 1, r.y + r.h / 2), (plat::Color{34, 61, 111}));
        // The text: ink in its first lines, none on the frame's inner edge to the right.
        EXPECT_TRUE(InkInColumn(s, 60, r.y + 8, r.y + 30));
        for (int y = r.y + 6; y < r.y + r.h - 6; ++y)
            EXPECT_EQ(s.ColorAt(r.x + r.w - 3, y), (plat::Color{246, 249, 254})) << y;
        EXPECT_EQ(box->GetSecondButton() != nullptr, c.kind != UIDYMessageBox::kOneButton);
        captions::ExpectCaptionsWhole(box, c.frame);
        for (const UIButton* button : {box->GetFirstButton(), box->GetSecondButton()}) {
            if (!button)
                continue;
            const Rect b = OnScreen(button);
            EXPECT_LE(b.x + b.w, r.x + r.w - 2);
            EXPECT_LE(b.y + b.h, r.y + r.h - 2);
        }
        Key(int32_t(kKeySoftRight));
        Deliver(main);
        EXPECT_EQ(main->GetDynamicBox(), nullptr);
    }
}

// The account screen's box at (1, 124): a failed login's box stands inside the screen above
// the soft-key buttons with its text beside the picture, and a tap on its OK button answers.
TEST_F(ReducedDialogsTest, AccountErrorBoxFitsAboveTheSoftKeys)
{
    ScreenFactory::SetUserRegMaker(&KVUserRegReduced::Make);
    ServiceHooks::SetLoginRequester([](int, uint32_t, const char*, const uint8_t*) {});
    AppController::Instance().ShowUserRegScreen(1, 0);
    auto* reg = dynamic_cast<KVUserRegReduced*>(ReaderShell::Instance().GetUserRegScreen());
    ASSERT_NE(reg, nullptr);
    KVEditor::GetInstance().SetText(0, u"10001");
    KVEditor::GetInstance().SetText(1, u"secret");
    reg->HandleEvent(kEventKeyUp, int32_t(kKeySoftLeft), 0, 0);
    reg->HandleSysMsg(notify::kError, 2, request::kLogin, 0);
    ASSERT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);
    UIMessage* box = reg->GetMessageBox();
    ASSERT_EQ(box->GetParent(), reg);
    const plat::Surface& s = Frame("reduced-dialog-account-error");
    const Rect r = OnScreen(box);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 124);
    EXPECT_LE(r.x + r.w, 176);
    EXPECT_LE(r.y + r.h, 206);  // the soft-key buttons stay free
    EXPECT_EQ(s.ColorAt(r.x + r.w - 1, r.y + r.h / 2), (plat::Color{34, 61, 111}));
    EXPECT_EQ(s.ColorAt(r.x + r.w / 2, r.y + r.h - 1), (plat::Color{34, 61, 111}));
    ASSERT_NE(box->GetOkButton(), nullptr);
    EXPECT_EQ(box->GetCancelButton(), nullptr);
    captions::ExpectCaptionsWhole(box, "account error box");
    const Rect ok = OnScreen(box->GetOkButton());
    EXPECT_LE(ok.x + ok.w, r.x + r.w - 2);
    EXPECT_LE(ok.y + ok.h, r.y + r.h - 2);
    EXPECT_NE(s.ColorAt(ok.x + ok.w / 2, ok.y + ok.h / 2), (plat::Color{246, 249, 254}));
    // Its text on the status line, inside the box.
    EXPECT_TRUE(InkInColumn(s, r.x + box->GetLayout().status.x + 4, r.y + 4, r.y + r.h - 4));
    DrainQueue();
    reg->HandleEvent(kEventPenDown, ok.x + 2, ok.y + 2, 0);
    reg->HandleEvent(kEventPenUp, ok.x + 2, ok.y + 2, 0);
    Deliver(reg);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
}

}  // namespace
