// The download board over a real download list: what each page lists and shows, the queue
// commands against the shared list, the worker's notifications while the board is up.
#include "AppController.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "DownloadBoardHost.h"
#include "ButtonCaptions.h"
#include "DownloadRecords.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "FakeWorker.h"
#include "ControlInk.h"
#include "UIStatus.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "KVDownloadList.h"
#include "KVEditor.h"
#include "KVMagFiles.h"
#include "KVPath.h"
#include "KVScreenImage.h"
#include "LastError.h"
#include "PlatformText.h"
#include "QueueDrain.h"
#include "SamplePictures.h"
#include "StringHelpers.h"
#include "SystemMessages.h"
#include "SystemMessagesStart.h"
#include "ScreenSwitch.h"
#include "ScreenTestSetUp.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "WrappedText.h"
#include "UIScrollBar.h"
#include "downUIBoard.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Request {
    uint32_t code, a, b;
};
std::mutex g_lock;
std::vector<Request> g_requests;

class Host : public DownloadBoardHost, public SysMSGInterface {
public:
    SysMSGInterface* GetSwitchHandler() override { return this; }
    void StartBusy(const char16_t* text) override
    {
        ++started;
        busyText = text ? text : u"";
    }
    void StepBusy() override { ++stepped; }
    void StopBusy() override { ++stopped; }
    int HandleSysMsg(uint32_t, uint32_t, uint32_t, uint32_t) override { return 1; }
    int GetStoredMessageRow() override { return storedRow; }
    int started = 0, stepped = 0, stopped = 0;
    std::u16string busyText;
    int storedRow = 0;
};

class Viewer : public ScreenSwitch {
public:
    void ShowUserRegScreen(int mode, int flag) override { userReg = mode * 10 + flag; }
    void ShowMainScreen(int) override {}
    void OpenMagazine(const char16_t* p, int a, int b, int) override
    {
        path = p;
        incomplete = a;
        page = b;
    }
    void DeleteUserRegScreen() override {}
    void DeleteMainScreen() override {}
    void DeleteViewerScreen() override {}
    std::u16string path;
    int incomplete = -1, page = -1, userReg = -1;
};

class DownloadBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(30);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
        AppController::Instance().LoadControlSkin();
        AppController::SetScreenSwitch(&m_viewer);
        AppController::Instance().GetSettings().onlineState = Settings::kOnlineLoggedIn;
        DataFolders::Instance().SetUserId(10001);
        DataFolders::Instance().SetUserName(u"reader");
        DataFolders::Instance().GetPrivateSettings()->SetDefaults();
        EventRouter& router = EventRouter::Instance();
        ClientLists::Attach(router.GetList(EventRouter::kListCatalog), router.GetList(EventRouter::kListPrices),
                            router.GetList(EventRouter::kListCategories), router.GetList(EventRouter::kListDownloads));
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_requests.clear();
        }
        KVCommTransaction::SetTransactionHook([](const RequestRecord& r) {
            std::lock_guard<std::mutex> guard(g_lock);
            g_requests.push_back({r.code, r.arg1, r.arg2});
            return 1;
        });
        KVCommTransaction::Instance();
    }

    void TearDown() override
    {
        if (m_board) {
            UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
            delete m_board;
        }
        AppController::SetScreenSwitch(nullptr);
        KVCommTransaction::ResetForTests();
        {
            std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
            ClientLists::Downloads().RemoveAll();
        }
        KVCommTransaction::SetTransactionHook(nullptr);
        Reset();
        EndScreenTest();
    }

    static void Reset()
    {
        KVDownloadList::ResetForTests();
        ClientLists::ResetForTests();
        ResetScreenSingletons();
        DrainQueue(10000, nullptr);
    }

    // A record as the worker leaves it; size in KB.
    static void Add(uint32_t id, uint8_t state, uint8_t viewMark, uint16_t lastPage = 0, uint16_t pageCount = 0,
                    uint16_t size = 0, uint8_t complete = 0)
    {
        AddDownloadRecord(id, state, viewMark, lastPage, pageCount, size, complete);
    }

    static std::u16string Number(uint32_t n) { return DecimalText(n); }

    static std::vector<uint32_t> ListOrder()
    {
        std::vector<uint32_t> out;
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        LockedPtrList& list = ClientLists::Downloads();
        for (uint16_t i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<LoadListRecord*>(list.GetAt(i))->magazineId);
        return out;
    }

    static std::vector<Request> Requests()
    {
        EXPECT_TRUE(KVCommTransaction::Instance().WaitUntilIdle(60000));
        std::lock_guard<std::mutex> guard(g_lock);
        return g_requests;
    }

    static bool Requested(uint32_t code, uint32_t a, uint32_t b)
    {
        for (const Request& r : Requests())
            if (r.code == code && r.a == a && r.b == b)
                return true;
        return false;
    }

    downUIBoard* Open(int selector = 0, int variant = 0)
    {
        m_board = new downUIBoard(&m_host, selector, variant);
        UIBoard::GetRoot()->AddChild(6, 44, m_board, 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(m_board, 0);
        return m_board;
    }

    // The queue's first row stops (the worker tells the board), then the button is pressed:
    // the notice box's text after that.
    const char16_t* NoticeAfterAStopAndAPressOf(FakeWorker& worker, uint32_t button)
    {
        worker.stalled = [](uint32_t id) { return id == 601 ? int(WorkerRequests::kStalledIncomplete) : 0; };
        Add(601, 2, 0, 2, 5, 1023);
        Add(602, 2, 0);
        Open();
        ShowRow(downUIBoard::kRowQueue);
        m_board->HandleSysMsg(notify::kError,
                              notify::ErrorParam(notify::kErrorServiceIncomplete, request::kBackgroundDownload),
                              request::kBackgroundDownload, 0);
        EXPECT_NE(m_board->GetStatusBoxText(), nullptr);
        Click(button);
        return m_board->GetStatusBoxText();
    }

    // The menu moved onto a row, as the keys or the pen would.
    void ShowRow(int16_t row)
    {
        m_board->GetMenuList()->SetSelection(row, 0);
        m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kMenuListId, uint32_t(row), 0);
    }

    void Key(uint32_t key)
    {
        UIBoard::GetRoot()->HandleEvent(kEventKeyDown, int32_t(key), 0, 0);
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(key), 0, 0);
    }

    void Click(uint32_t id) { m_board->HandleUserMsg(kNotifyButtonClicked, id, 0, 0); }

    // The frame as the screen shows it; also written where QUILLORA_TEST_FRAMES says.
    const plat::Surface& Frame(const char* name)
    {
        // The manager's background stands under the board in the reader.
        KVScreenImage::GetBackBuffer()->FillRect(Rect{0, 0, 240, 320}, MakeColour(255, 255, 255));
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface& s = *KVScreenImage::GetBackBuffer()->GetSurface();
        if (const char* dir = std::getenv("QUILLORA_TEST_FRAMES"))
            plat::ImageCodec::WritePngFile(s, std::string(dir) + "/" + name + ".png");
        return s;
    }

    std::u16string StatusProgress() const { return m_board->GetStatusProgress(); }
    static const char16_t* Ui(int n) { return AppController::Instance().GetUiText(n); }

    // A picture file in a folder of the program folder.
    void Picture(int kind, uint32_t number, plat::Color colour)
    {
        plat::Surface s(60, 80);
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 60; ++x)
                s.SetPixel(x, y, colour);
        char16_t name[24];
        const std::u16string n = Number(number) + u".jpg";
        std::memcpy(name, n.c_str(), (n.size() + 1) * 2);
        char16_t path[kMaxPath];
        ASSERT_TRUE(DataFolders::Instance().BuildPath(KVPath::kBaseProgram, kind, name, path));
        std::string host;
        ASSERT_TRUE(plat::MapPath(path, &host));
        fs::create_directories(fs::path(host).parent_path());
        const std::vector<uint8_t> bytes = Png(s);
        std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};  // nothing answered here: the real worker's requests
    Host m_host;
    Viewer m_viewer;
    downUIBoard* m_board = nullptr;
};

TEST(DownloadBoardSize, SizeTexts)
{
    struct Case {
        uint32_t kb;
        const char16_t* text;
    } cases[] = {{1124, u"1.1M"}, {1030, u"1M"}, {1023, u"1023K"}, {1, u"1K"}, {0, u""}, {2048, u"2M"},
                 {65535, u"63.9M"}, {2047, u"1.9M"}};
    // 1000-1023 KB past a whole MB are still one digit after the point.
    for (const Case& c : cases) {
        char16_t out[20] = {u'x'};
        downUIBoard::FormatSize(c.kb, out, 20);
        EXPECT_EQ(std::u16string(out), c.text) << c.kb;
    }
    // A short field is cut with its terminator, never overrun.
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    downUIBoard::FormatSize(65535, small, 3);
    EXPECT_EQ(std::u16string(small), u"63");
}

TEST_F(DownloadBoardTest, QueueShowsProgressAndFollowsTheWorker)
{
    Add(101, 2, 2, 3, 10, 1124);
    Add(102, 2, 2, 0, 0, 512);
    Add(103, 1, 2, 5, 5, 300);  // stopped: not queued
    Open();
    ShowRow(downUIBoard::kRowQueue);
    ASSERT_EQ(m_board->GetPageKind(), downUIBoard::kPageQueue);
    ASSERT_EQ(m_board->GetRowCount(), 2);
    EXPECT_EQ(m_board->GetRowsPerPage(), 9);
    EXPECT_EQ(m_board->GetItemList()->GetRowsPerPage(), 9);
    EXPECT_EQ(StatusProgress(), std::u16string(Ui(15)) + u":\r\n3/10" + Ui(16));
    // The issue name from unit 8 on; the size follows on a line of its own.
    EXPECT_EQ(std::u16string(m_board->GetStatusSize()), u"\r\n1.1M");
    EXPECT_EQ(std::u16string(m_board->GetStatusName()), u"101");
    Frame("queue");

    // A page arrives: the worker changes the record, the board reads it again.
    KVDownloadList::NoteProgress(101, 4, 10, 2);
    m_board->HandleSysMsg(notify::kBackgroundPage, 101, 4, 0);
    EXPECT_EQ(StatusProgress(), std::u16string(Ui(15)) + u":\r\n4/10" + Ui(16));

    // The download completes and the worker drops nothing but the flag; the row goes.
    KVDownloadList::SetDownloadComplete(101, 1);
    m_board->HandleSysMsg(notify::kBackgroundComplete, 101, 0, 0);
    ASSERT_EQ(m_board->GetRowCount(), 1);
    EXPECT_EQ(m_board->GetRowId(0), 102u);
    EXPECT_EQ(m_board->GetRunningRow(), 0);
    EXPECT_EQ(std::u16string(m_board->GetStatusSize()), u"\r\n512K");
    EXPECT_EQ(StatusProgress(), u"");

    // The record the board showed leaves the list behind its back: nothing stale is read.
    {
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        ClientLists::Downloads().RemoveAll();
    }
    m_board->HandleSysMsg(notify::kDownloadListResult, 0, 0, 0);
    EXPECT_EQ(m_board->GetRowCount(), 0);
    EXPECT_EQ(std::u16string(m_board->GetStatusSize()), u"");
}

TEST_F(DownloadBoardTest, QueuePagesByNineRows)
{
    struct Case {
        int rows;
        bool bar;
        uint16_t max;
    } cases[] = {{9, false, 0}, {10, true, 2}, {19, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        {
            std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
            ClientLists::Downloads().RemoveAll();
        }
        for (int i = 0; i < c.rows; ++i)
            Add(200 + i, 2, 2);
        if (!m_board)
            Open();
        ShowRow(downUIBoard::kRowAccount);
        ShowRow(downUIBoard::kRowQueue);
        ASSERT_EQ(m_board->GetRowCount(), c.rows);
        EXPECT_EQ(m_board->FindChild(downUIBoard::kScrollId) != nullptr, c.bar);
        if (c.bar) {
            EXPECT_EQ(m_board->GetScrollBar()->GetMinimum(), 1);
            EXPECT_EQ(m_board->GetScrollBar()->GetMaximum(), c.max);
        }
    }
    // 19 rows: down the list with the keys.
    m_board->SetFocusedChild(m_board->GetItemList(), 0);
    for (int i = 0; i < 9; ++i)
        Key(kKeyDown);
    EXPECT_EQ(m_board->GetSelectedRow(), 9);
    EXPECT_EQ(m_board->GetItemList()->GetFirstVisible(), 9);
    EXPECT_EQ(m_board->GetScrollBar()->GetPosition(), 2);
    Frame("queue-page2");
    // The scroll bar pages: position 3 selects the first row of page 3.
    m_board->HandleUserMsg(kNotifyScrollPosition, downUIBoard::kItemListId, 3, 0);
    EXPECT_EQ(m_board->GetSelectedRow(), 18);
    EXPECT_EQ(m_board->GetItemList()->GetFirstVisible(), 18);
    // At the last row the first Down stops, the next one wraps to the top.
    Key(kKeyDown);
    EXPECT_EQ(m_board->GetSelectedRow(), 18);
    Key(kKeyDown);
    EXPECT_EQ(m_board->GetSelectedRow(), 0);
    EXPECT_EQ(m_board->GetItemList()->GetFirstVisible(), 0);
    EXPECT_EQ(m_board->GetScrollBar()->GetPosition(), 1);
    // And Up at the top: first stops, then the last row and its page.
    Key(kKeyUp);
    EXPECT_EQ(m_board->GetSelectedRow(), 0);
    Key(kKeyUp);
    EXPECT_EQ(m_board->GetSelectedRow(), 18);
    EXPECT_EQ(m_board->GetItemList()->GetFirstVisible(), 18);
    EXPECT_EQ(m_board->GetScrollBar()->GetPosition(), 3);
}

TEST_F(DownloadBoardTest, PauseAndResume)
{
    for (uint32_t id : {301u, 302u, 303u})
        Add(id, 2, 2, 1, 9, 100);
    Open();
    ShowRow(downUIBoard::kRowQueue);
    UIBoard* detail = m_board->GetDetailBoard();
    ASSERT_EQ(m_board->GetDownloadState(), downUIBoard::kRunning);
    EXPECT_EQ(detail->FindChild(downUIBoard::kPauseId), m_board->GetButton(downUIBoard::kPauseId));
    EXPECT_EQ(m_board->GetRunningRow(), 0);
    EXPECT_EQ(m_board->GetItemList()->GetItemData(0), 1u);

    Click(downUIBoard::kPauseId);
    EXPECT_EQ(m_board->GetDownloadState(), downUIBoard::kPaused);
    EXPECT_EQ(detail->FindChild(downUIBoard::kPauseId), nullptr);
    EXPECT_NE(detail->FindChild(downUIBoard::kStartId), nullptr);
    EXPECT_EQ(m_board->GetRunningRow(), -1);
    EXPECT_EQ(m_board->GetItemList()->GetItemData(0), 0u);
    EXPECT_EQ(DataFolders::Instance().GetPrivateSettings()->autoDownload, 0);
    Frame("queue-paused");

    // Resume with the third magazine: it goes first and runs.
    m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kItemListId, 2, 0);
    Click(downUIBoard::kStartId);
    EXPECT_EQ(m_board->GetDownloadState(), downUIBoard::kRunning);
    EXPECT_EQ(DataFolders::Instance().GetPrivateSettings()->autoDownload, 1);
    EXPECT_EQ(ListOrder().front(), 303u);
    EXPECT_EQ(m_board->GetRowId(0), 303u);
    EXPECT_EQ(m_board->GetSelectedRow(), 0);
    EXPECT_EQ(m_board->GetRunningRow(), 0);
    EXPECT_NE(detail->FindChild(downUIBoard::kPauseId), nullptr);
    EXPECT_TRUE(Requested(request::kWakeUp, 0, 0));
}

TEST_F(DownloadBoardTest, MovesKeepTheRunningDownloadOnTop)
{
    for (uint32_t id : {401u, 402u, 403u, 404u})
        Add(id, 2, 2);
    Add(499, 1, 2);  // a stopped record between the queued ones is passed over
    std::swap(*static_cast<LoadListRecord*>(ClientLists::Downloads().GetAt(2)),
              *static_cast<LoadListRecord*>(ClientLists::Downloads().GetAt(4)));
    Open();
    ShowRow(downUIBoard::kRowQueue);
    ASSERT_EQ(m_board->GetRowCount(), 4);
    const std::vector<uint32_t> rows = {401, 402, 404, 403};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_board->GetRowId(i), rows[size_t(i)]);

    struct Case {
        int row;
        uint32_t button;
        std::vector<uint32_t> after;
        int selected;
    } cases[] = {
        {0, downUIBoard::kDownId, {401, 402, 404, 403}, 0},  // the running row stays
        {1, downUIBoard::kUpId, {401, 402, 404, 403}, 1},    // nor is it passed
        {3, downUIBoard::kDownId, {401, 402, 404, 403}, 3},  // the last row goes nowhere
        {3, downUIBoard::kUpId, {401, 402, 403, 404}, 2},    // over the stopped record
        {1, downUIBoard::kDownId, {401, 403, 402, 404}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100000 + c.button);
        m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kItemListId, uint32_t(c.row), 0);
        Click(c.button);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_board->GetRowId(i), c.after[size_t(i)]);
        EXPECT_EQ(m_board->GetSelectedRow(), c.selected);
        EXPECT_EQ(m_board->GetRunningRow(), 0);
    }
    // The shared list follows, and the stopped record stays where it was.
    EXPECT_EQ(ListOrder(), (std::vector<uint32_t>{401, 403, 499, 402, 404}));
    // Each move reached it through the worker the screens were given; the refused ones not.
    EXPECT_TRUE(m_worker.Saw("MoveDownloadUp", 403));
    EXPECT_TRUE(m_worker.Saw("MoveDownloadDown", 402));
    EXPECT_FALSE(m_worker.Saw("MoveDownloadDown", 401));
    EXPECT_FALSE(m_worker.Saw("MoveDownloadUp", 402));

    // Paused, the first row may move.
    Click(downUIBoard::kPauseId);
    m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kItemListId, 1, 0);
    Click(downUIBoard::kUpId);
    EXPECT_EQ(m_board->GetRowId(0), 403u);
    EXPECT_EQ(m_board->GetSelectedRow(), 0);
}

TEST_F(DownloadBoardTest, DeleteKeepsThePageConsistent)
{
    for (uint32_t id : {501u, 502u, 503u})
        Add(id, 1, 1, 2, 8, 50, 1);
    Add(509, 1, 2);  // another page's record
    Picture(DataFolders::kKindPic, 50, plat::Color{200, 30, 30});
    Open();
    ShowRow(downUIBoard::kRowOpened);
    ASSERT_EQ(m_board->GetRowCount(), 3);
    EXPECT_EQ(m_board->GetRowsPerPage(), 2);
    EXPECT_EQ(m_board->GetScrollBar()->GetMaximum(), 2);
    const plat::Surface& opened = Frame("opened");
    // The thumbnail of row 0 stands above its title inside the item list.
    EXPECT_EQ(opened.ColorAt(6 + 71 + 70, 44 + 4 + 40).r, 200);

    // The last row of the last page: the selection moves up and the page follows.
    m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kItemListId, 2, 0);
    Click(downUIBoard::kDeleteId);
    ASSERT_EQ(m_board->GetRowCount(), 2);
    EXPECT_EQ(m_board->GetSelectedRow(), 1);
    EXPECT_EQ(m_board->GetItemList()->GetFirstVisible(), 0);
    EXPECT_EQ(m_board->FindChild(downUIBoard::kScrollId), nullptr);
    EXPECT_EQ(ListOrder(), (std::vector<uint32_t>{501, 502, 509}));

    Click(downUIBoard::kDeleteId);
    Click(downUIBoard::kDeleteId);
    EXPECT_EQ(m_board->GetRowCount(), 0);
    EXPECT_EQ(ListOrder(), (std::vector<uint32_t>{509}));
    EXPECT_EQ(std::u16string(m_board->GetStatusSize()), u"");
    EXPECT_EQ(m_board->GetDetailBoard()->FindChild(downUIBoard::kReadId), m_board->GetButton(downUIBoard::kReadId));
    EXPECT_EQ(m_board->FindChild(downUIBoard::kDetailId), nullptr) << "no buttons without a row";
    Frame("opened-empty");
    // Deleting with nothing left does nothing.
    Click(downUIBoard::kDeleteId);
    EXPECT_EQ(ListOrder(), (std::vector<uint32_t>{509}));

    // On the queue page delete stops the download and keeps the record and its files.
    Add(510, 2, 2, 1, 4);
    ShowRow(downUIBoard::kRowQueue);
    ASSERT_EQ(m_board->GetRowCount(), 1);
    Click(downUIBoard::kDeleteId);
    LoadListRecord r;
    ASSERT_TRUE(KVDownloadList::CopyRecord(510, &r));
    EXPECT_EQ(r.downloadState, 1);
    EXPECT_EQ(m_board->GetRowCount(), 0);
    EXPECT_NE(m_board->GetDetailBoard()->FindChild(downUIBoard::kStartId), nullptr);
}

// A list page left without rows shows no buttons and no panel for them, whether its last row
// was deleted here or finished by the worker; the focus goes back to the menu, and the buttons
// come back with the next row.
TEST_F(DownloadBoardTest, EmptiedListPageShowsNoButtonsUntilARowComesBack)
{
    const Rect panel{79, 254, 150, 42};
    const plat::Color panelFill{235, 245, 254};
    const auto panelPixels = [&](const plat::Surface& s) {
        int n = 0;
        for (int y = panel.y; y < panel.y + panel.h; ++y)
            for (int x = panel.x; x < panel.x + panel.w; ++x)
                n += s.ColorAt(x, y) == panelFill;
        return n;
    };
    struct Case {
        const char* name;
        int16_t row;
        uint8_t state, viewMark;
        bool byWorker;  // else deleted on the page
    } cases[] = {{"reading", downUIBoard::kRowOpened, 1, 1, false},
                 {"queue-deleted", downUIBoard::kRowQueue, 2, 2, false},
                 {"queue-finished", downUIBoard::kRowQueue, 2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Add(601, c.state, c.viewMark, 1, 4);
        Open();
        ShowRow(c.row);
        ASSERT_EQ(m_board->GetRowCount(), 1);
        EXPECT_EQ(m_board->FindChild(downUIBoard::kDetailId), m_board->GetDetailBoard());
        EXPECT_GT(panelPixels(Frame((std::string(c.name) + "-one").c_str())), 100);
        // The buttons have the focus, as after Enter on the row.
        m_board->SetFocusedChild(m_board->GetDetailBoard(), 1);
        if (c.byWorker) {
            KVDownloadList::SetDownloadComplete(601, 1);
            m_board->HandleSysMsg(notify::kBackgroundComplete, 601, 0, 0);
        } else {
            Click(downUIBoard::kDeleteId);
        }
        ASSERT_EQ(m_board->GetRowCount(), 0);
        EXPECT_EQ(m_board->FindChild(downUIBoard::kDetailId), nullptr);
        EXPECT_EQ(m_board->GetFocusedChild(), m_board->GetMenuList());
        EXPECT_EQ(panelPixels(Frame((std::string(c.name) + "-empty").c_str())), 0);

        Add(602, c.state, c.viewMark, 1, 4);
        m_board->HandleSysMsg(notify::kDownloadListResult, 0, 0, 0);
        ASSERT_EQ(m_board->GetRowCount(), 1);
        EXPECT_EQ(m_board->FindChild(downUIBoard::kDetailId), m_board->GetDetailBoard());
        EXPECT_EQ(m_board->GetFocusedChild(), m_board->GetMenuList());
        EXPECT_NE(m_board->DescribeState().find(" lit=- "), std::string::npos)
            << "no button looks focused under the menu's focus: " << m_board->DescribeState();
        EXPECT_GT(panelPixels(Frame((std::string(c.name) + "-again").c_str())), 100);

        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        ClientLists::Downloads().RemoveAll();
    }
}

// A reading page arriving while the board is shown stops the reading download; the page it
// brought counts on the current-download page at once, as on the opened page.
TEST_F(DownloadBoardTest, ReadingPageThatStopsTheReadingDownloadCountsOnEveryPage)
{
    Add(5001, 1, 1, 1, 5, 2000, 0);
    DataFolders::Instance().GetPrivateSettings()->lastMagazineId = 5001;
    Picture(DataFolders::kKindCover, 5001, plat::Color{20, 160, 40});
    Open(0, 1);
    ASSERT_EQ(m_board->GetPageKind(), downUIBoard::kPageCurrent);
    EXPECT_EQ(StatusProgress(), std::u16string(Ui(15)) + u":\r\n1/5" + Ui(16));
    KVDownloadList::NoteProgress(5001, 2, 5, 1);
    m_board->HandleSysMsg(notify::kReadingPage, 5001, 2, 0);
    EXPECT_EQ(StatusProgress(), std::u16string(Ui(15)) + u":\r\n2/5" + Ui(16));
    ShowRow(downUIBoard::kRowOpened);
    EXPECT_EQ(StatusProgress(), std::u16string(Ui(15)) + u":\r\n2/5" + Ui(16));
}

TEST_F(DownloadBoardTest, CurrentDownloadReopensWhereReadingStopped)
{
    Add(5001, 1, 1, 3, 5, 2000, 0);
    Add(5002, 1, 1, 5, 5, 100, 1);
    PrivateSettings* settings = DataFolders::Instance().GetPrivateSettings();
    settings->lastMagazineId = 5001;
    settings->lastPageIndex = 3;
    Picture(DataFolders::kKindCover, 5001, plat::Color{20, 160, 40});
    char16_t name[64] = {};
    ASSERT_TRUE(KVMagFiles::Name(5001, name));
    char16_t path[kMaxPath];
    ASSERT_TRUE(DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindMag, name, path));
    std::string host;
    ASSERT_TRUE(plat::MapPath(path, &host));
    fs::create_directories(fs::path(host).parent_path());
    std::ofstream(host) << "magazine";

    Open(0, 1);
    ASSERT_EQ(m_board->GetPageKind(), downUIBoard::kPageCurrent);
    EXPECT_EQ(m_board->GetMenuRow(), downUIBoard::kRowCurrent);
    EXPECT_EQ(m_board->GetCoverId(), 5001u);
    EXPECT_EQ(StatusProgress(), std::u16string(Ui(15)) + u":\r\n3/5" + Ui(16));
    const plat::Surface& frame = Frame("current");
    EXPECT_EQ(frame.ColorAt(140, 130).g, 160);  // the cover in its place

    // The current download is not listed again on the thumbnail pages but leads "opened".
    ShowRow(downUIBoard::kRowOpened);
    ASSERT_EQ(m_board->GetRowCount(), 2);
    EXPECT_EQ(m_board->GetRowId(0), 5001u);
    ShowRow(downUIBoard::kRowCurrent);

    m_board->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    EXPECT_EQ(m_viewer.path, std::u16string(path));
    EXPECT_EQ(m_viewer.page, 3);
    EXPECT_EQ(m_viewer.incomplete, 1);
    EXPECT_TRUE(Requested(request::kReadingDownload, 5001, 500));

    // A tap on the cover opens it as well; a tap beside it does not.
    m_viewer = Viewer();
    m_board->HandleEvent(kEventPenUp, 214, 56, 0);
    EXPECT_EQ(m_viewer.page, -1);
    m_board->HandleEvent(kEventPenUp, 140 - 6, 130 - 44, 0);
    EXPECT_EQ(m_viewer.page, 3);

    // A magazine whose file is on neither medium opens nothing and asks for nothing.
    settings->lastMagazineId = 5002;
    m_viewer = Viewer();
    m_board->OpenCurrentDownload();
    EXPECT_EQ(m_viewer.page, -1);
    EXPECT_FALSE(Requested(request::kReadingDownload, 5002, 500));

    // Without a current download: the cover goes and the empty text shows.
    settings->lastMagazineId = 0;
    ShowRow(downUIBoard::kRowOpened);
    ShowRow(downUIBoard::kRowCurrent);
    EXPECT_EQ(m_board->GetCoverId(), 0u);
    EXPECT_NE(Frame("current-none").ColorAt(140, 130).g, 160);
}

TEST_F(DownloadBoardTest, AccountPage)
{
    AccountStatus block;
    // 3.50 and 1.02: whole units above the low byte, hundredths in it.
    block.first = 0x0332;
    block.second = 0x0102;
    block.date.year = 2024;
    block.date.month = 7;
    block.date.day = 31;
    block.last = 42;
    DataFolders::Instance().SetAccountStatus(block);
    AppController::Instance().GetSettings().trafficCounter = 3 * 1048576 + 5 * 1024;
    Open();
    ASSERT_TRUE(Requested(request::kAccountData, 0, 0));
    ShowRow(downUIBoard::kRowAccount);
    ASSERT_NE(m_board->GetAccountList(), nullptr);
    const std::u16string lines[] = {
        std::u16string(Ui(48)) + u"reader",
        std::u16string(Ui(49)) + u"10001",
        std::u16string(Ui(51)) + u"3.50",
        std::u16string(Ui(52)) + u"1.02",
        u"(2024" + std::u16string(Ui(114)) + u"7" + Ui(115) + u"31" + Ui(116) + Ui(117) + u")",
        std::u16string(Ui(108)) + u"42",
        std::u16string(Ui(53)) + u"3M(3077K)",
    };
    ASSERT_EQ(m_board->GetAccountList()->GetItemCount(), 7);
    for (int i = 0; i < 7; ++i) {
        std::u16string expected = lines[i].substr(0, downUIBoard::kLineUnits - 1);
        EXPECT_EQ(std::u16string(m_board->GetAccountList()->GetItemText(i)), expected) << i;
    }
    UIButton* password = m_board->GetButton(downUIBoard::kPasswordButtonId);
    UIButton* mobile = m_board->GetButton(downUIBoard::kMobileButtonId);
    EXPECT_TRUE(password->IsEnabled());
    Frame("account");
    // Each button says what it changes in the middle of its face, focused or not.
    captions::ExpectCaptionsWholeFocusedOrNot(m_board, {downUIBoard::kPasswordButtonId, downUIBoard::kMobileButtonId},
                                              "account button");

    // Right walks menu -> 5755 -> 5756, Left walks back.
    m_board->SetFocusedChild(m_board->GetMenuList(), 0);
    Key(kKeyRight);
    EXPECT_EQ(m_board->GetFocusedChild(), password);
    Key(kKeyRight);
    EXPECT_EQ(m_board->GetFocusedChild(), mobile);
    Key(kKeyLeft);
    Key(kKeyLeft);
    EXPECT_EQ(m_board->GetFocusedChild(), m_board->GetMenuList());

    // The buttons hand the router to the manager and ask for the account screen.
    DrainQueue(10000, nullptr);
    Click(downUIBoard::kMobileButtonId);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(&m_host));
    const std::vector<uint32_t> posted = DrainQueue(10000, nullptr);
    EXPECT_NE(std::find(posted.begin(), posted.end(), screenmsg::kAccountAsked), posted.end());

    // A user name longer than the line is cut with its terminator.
    DataFolders::Instance().SetUserName(u"a-very-long-user-name-indeed");
    AppController::Instance().GetSettings().onlineState = Settings::kOnlineOffline;
    m_board->HandleSysMsg(notify::kAccountDataReady, 0, 0, 0);
    EXPECT_EQ(WStrLen(m_board->GetAccountLine(0)), downUIBoard::kLineUnits - 1);
    EXPECT_FALSE(password->IsEnabled());
    EXPECT_FALSE(mobile->IsEnabled());
}

TEST_F(DownloadBoardTest, MessagePagePlaceholderAndNotices)
{
    Add(601, 2, 2);
    Open();
    EXPECT_EQ(m_board->GetMenuRow(), downUIBoard::kRowMessages);
    EXPECT_EQ(m_board->GetPageKind(), downUIBoard::kPageNone);
    EXPECT_EQ(m_board->FindChild(downUIBoard::kItemListId), nullptr);
    Frame("messages-placeholder");

    // Login refused: the busy indicator stops and the status box says why.
    m_board->StartBusyAnimation(u"x");
    m_board->HandleSysMsg(notify::kError, 4, request::kLogin, 0);
    EXPECT_EQ(m_board->IsBusy(), 0);
    EXPECT_EQ(m_host.stopped, 1);
    EXPECT_TRUE(m_board->IsStatusBoxShown());
    Frame("status-box");
    // Any list notification hides it.
    ShowRow(downUIBoard::kRowBackground);
    EXPECT_FALSE(m_board->IsStatusBoxShown());
    EXPECT_EQ(m_board->GetPageKind(), downUIBoard::kPageBackground);
    Frame("background");
}

// The notice box is 90 pixels wide: a longer notice wraps inside it and the box grows
// downwards until every line is in, with the real font a person reads.
TEST_F(DownloadBoardTest, ALongNoticeIsShownWholeInItsGrowingBox)
{
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
    Open();
    const Rect designed{87, 120, 90, 25};
    const TextStyle style{12, 0, 17, 17, 17, 0};
    for (const char16_t* notice : {u"短", AppController::Instance().GetTipText(88), Ui(135),
                                   u"连接超时或失败,请稍后重试。连接超时或失败,请稍后重试。"}) {
        m_board->SetStatusText(1, notice);
        const plat::Surface& s = Frame("notice-box");
        KVScreenImage* back = KVScreenImage::GetBackBuffer();
        const Rect box = home::NoticeBoxFor(back, designed, notice);
        EXPECT_EQ(box.x, designed.x);
        EXPECT_EQ(box.y, designed.y);
        EXPECT_EQ(box.w, designed.w);
        EXPECT_GE(box.h, designed.h);
        // Every character is laid out inside the box's width, on lines the box holds.
        uint32_t consumed = 0, lines = 0;
        const uint32_t length = uint32_t(std::char_traits<char16_t>::length(notice));
        MeasureWrappedText(nullptr, back, Rect{0, 0, box.w - 6, box.h - 4}, &style, 0, notice, &consumed, 0, length, -1,
                           0, 0, &lines);
        EXPECT_EQ(consumed, length);
        // The outline closes the grown box, and the text's ink stays inside it.
        EXPECT_EQ(s.ColorAt(box.x + box.w / 2, box.y + box.h - 1), (plat::Color{110, 110, 110}));
        int ink = 0;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 240; ++x)
                if (s.ColorAt(x, y) == plat::Color{17, 17, 17}) {
                    ++ink;
                    EXPECT_TRUE(x > box.x && x < box.x + box.w - 1 && y > box.y && y < box.y + box.h - 1)
                        << "ink at " << x << "," << y;
                }
        EXPECT_GT(ink, 0);
    }
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
}

// A download (or the message list) the storage refused: the status box names the storage;
// other failures of those requests leave the board as it was.
TEST_F(DownloadBoardTest, RequestRefusedByTheStorageShowsItInTheStatusBox)
{
    const struct {
        uint32_t request;
        uint32_t error;
        int tip;  // 0: no status box
    } cases[] = {
        {request::kBackgroundDownload, kErrorStorageFull, 106},
        {request::kReadingDownload, kErrorStorageFull, 106},
        {request::kWebContent, kErrorStorageLocked, 107},
        {request::kBackgroundDownload, 241, 0},
    };
    Add(601, 2, 2);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.request << std::dec << " error " << c.error);
        ShowRow(downUIBoard::kRowBackground);  // hides a status box shown before
        m_board->HandleSysMsg(notify::kError, c.error, c.request, 0);
        if (c.tip)
            EXPECT_EQ(std::u16string(m_board->GetStatusBoxText()), std::u16string(AppController::Instance().GetTipText(c.tip)));
        else
            EXPECT_EQ(m_board->GetStatusBoxText(), nullptr);
    }
    m_board->HandleSysMsg(notify::kError, kErrorStorageFull, request::kBackgroundDownload, 0);
    Frame("storage-full");
}

// A queued magazine the worker passes over (the service cannot complete it, or will not
// deliver it at all): the status line says which, the first row is not shown as running nor
// offered pause, and the worker's notice re-marks a queue shown before it came.
TEST_F(DownloadBoardTest, StalledFirstRowIsNotRunningAndItsStatusLineSaysWhy)
{
    const struct {
        int reason;
        uint32_t error;
        int tip;
    } cases[] = {
        {WorkerRequests::kStalledIncomplete, notify::kErrorServiceIncomplete, 108},
        {WorkerRequests::kStalledUndeliverable, notify::kErrorServiceUndeliverable, 109},
        {WorkerRequests::kStalledStorageFull, kErrorStorageFull, 106},
        {WorkerRequests::kStalledStorageLocked, kErrorStorageLocked, 107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        int reason = 0;
        FakeWorker worker;
        worker.stalled = [&](uint32_t id) { return id == 601 ? reason : 0; };
        Add(601, 2, 0, 2, 5, 1023);
        Add(602, 2, 0);
        Open();
        ShowRow(downUIBoard::kRowQueue);
        ASSERT_EQ(m_board->GetRunningRow(), 0);
        EXPECT_NE(m_board->GetButton(downUIBoard::kPauseId)->GetParent(), nullptr);

        reason = c.reason;
        m_board->HandleSysMsg(notify::kError, notify::ErrorParam(c.error, request::kBackgroundDownload),
                              request::kBackgroundDownload, 0);
        const std::u16string tip = AppController::Instance().GetTipText(c.tip);
        EXPECT_EQ(std::u16string(m_board->GetStatusBoxText()), tip);
        EXPECT_EQ(m_board->GetRunningRow(), -1);
        EXPECT_NE(m_board->GetButton(downUIBoard::kStartId)->GetParent(), nullptr);
        EXPECT_EQ(m_board->GetButton(downUIBoard::kPauseId)->GetParent(), nullptr);
        const std::u16string progress = StatusProgress();
        EXPECT_NE(progress.find(u"2/5"), std::u16string::npos) << plat::Utf16ToUtf8(progress);
        EXPECT_EQ(progress.substr(progress.size() - tip.size()), tip);

        // Shown again: the same, from the start.
        ShowRow(downUIBoard::kRowBackground);
        ShowRow(downUIBoard::kRowQueue);
        EXPECT_EQ(m_board->GetRunningRow(), -1);
        EXPECT_NE(m_board->GetButton(downUIBoard::kStartId)->GetParent(), nullptr);
        // The row below is no waiting one: selected, it offers start as well (it is not running).
        m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kItemListId, 1, 0);
        EXPECT_EQ(StatusProgress().find(tip), std::u16string::npos);
        if (c.reason == WorkerRequests::kStalledIncomplete)
            Frame("queue-stalled");
        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        ClientLists::Downloads().RemoveAll();
    }
}

// The notice of a stopped download is about its row: deleting the row takes it away.
// Deleting the row takes its notice along; so does starting it again: the start tries again,
// and the old stop's notice over a running download would say that it had failed.
TEST_F(DownloadBoardTest, StoppedDownloadsNoticeLeavesWithItsRow)
{
    FakeWorker worker;
    EXPECT_EQ(NoticeAfterAStopAndAPressOf(worker, downUIBoard::kDeleteId), nullptr);
    Frame("queue-stopped-row-deleted");
}

TEST_F(DownloadBoardTest, StoppedDownloadsNoticeLeavesWhenItIsStartedAgain)
{
    FakeWorker worker;
    EXPECT_EQ(NoticeAfterAStopAndAPressOf(worker, downUIBoard::kStartId), nullptr);
    Frame("queue-stopped-row-started");
}

// A stalled partial download's status line has five lines (issue, size, "downloaded", the
// page count and why it stalled): all of them stand inside the board, above the bottom bar.
TEST_F(DownloadBoardTest, StalledRowsStatusLineEndsInsideTheBoard)
{
    for (int reason : {WorkerRequests::kStalledIncomplete, WorkerRequests::kStalledUndeliverable}) {
        SCOPED_TRACE(reason);
        FakeWorker worker;
        worker.stalled = [&](uint32_t id) { return id == 601 ? reason : 0; };
        Add(601, 2, 0, 3, 5, 1023);
        Open();
        ShowRow(downUIBoard::kRowQueue);
        const int32_t bottom = InkOfControl(*m_board->GetStatusLine(), [&](const std::string& name) {
            return plat::Surface(Frame(("queue-stalled-status-" + name).c_str()));
        }).Bottom();
        const Rect board = m_board->GetRect();
        EXPECT_GT(bottom, board.y + board.h / 2) << "the status line is drawn";
        EXPECT_LE(bottom, board.y + board.h);
        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        ClientLists::Downloads().RemoveAll();
    }
}

// The busy indicator waits for the login and the account data this board asked for: their
// failures stop it (a refused login with its tip), another request's failure leaves it.
TEST_F(DownloadBoardTest, OnlyItsOwnFailuresStopTheBusyIndicator)
{
    const struct {
        const char* what;
        uint32_t wParam, lParam;
        bool stops;
        int tip;  // 0: no status box
    } cases[] = {
        {"the account data", notify::ErrorParam(3, request::kAccountData), request::kAccountData, true, 0},
        {"a login run for the account data", notify::ErrorParam(241, request::kAccountData), request::kLogin, true, 0},
        {"the start's login", notify::ErrorParam(241, request::kLogin), request::kLogin, true, 0},
        {"a login refused for the list", notify::ErrorParam(4, request::kMagList), request::kLogin, true, 79},
        {"a login refused, naming only itself", 6, request::kLogin, true, 81},
        {"tab 1's list", notify::ErrorParam(3, request::kMagList), request::kMagList, false, 0},
        {"a background download", notify::ErrorParam(241, request::kBackgroundDownload), request::kLogin, false, 0},
        {"an article's picture", notify::ErrorParam(0, 4), request::kWebContentQuiet, false, 0},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_board->SetStatusText(0, nullptr);
        m_board->StartBusyAnimation(u"x");
        m_board->HandleSysMsg(notify::kError, c.wParam, c.lParam, 0);
        EXPECT_EQ(m_board->IsBusy(), c.stops ? 0 : 1);
        EXPECT_EQ(m_board->IsStatusBoxShown(), c.tip != 0);
        if (c.tip) {
            EXPECT_EQ(std::u16string(m_board->GetStatusBoxText()), AppController::Instance().GetTipText(c.tip));
        }
    }
}

// ---- system messages ------------------------------------------------------------------

// A list filled anew stands on row 0 without having arrived there: its first Up goes to the
// last row at once. A row arrived at by a step stops the next press there first.
TEST_F(DownloadBoardTest, FirstUpOnAFreshListWrapsToTheLastRow)
{
    for (int i = 0; i < 12; ++i)
        Add(400 + i, 2, 2);
    Open();
    const auto fresh = [this] {
        ShowRow(downUIBoard::kRowAccount);
        ShowRow(downUIBoard::kRowQueue);
        m_board->SetFocusedChild(m_board->GetItemList(), 0);
        ASSERT_EQ(m_board->GetSelectedRow(), 0);
    };
    fresh();
    struct Step {
        uint32_t key;
        int row;
        int firstVisible;
        int position;
    } steps[] = {
        {kKeyUp, 11, 9, 2},   // fresh: wraps at once
        {kKeyDown, 11, 9, 2}, // arrived at the last row: stops
        {kKeyDown, 0, 0, 1},  // then wraps to the top
        {kKeyUp, 0, 0, 1},    // arrived at row 0: stops
        {kKeyUp, 11, 9, 2},   // then wraps to the bottom
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(m_board->GetSelectedRow(), step.row);
        EXPECT_EQ(m_board->GetItemList()->GetFirstVisible(), step.firstVisible);
        EXPECT_EQ(m_board->GetScrollBar()->GetPosition(), step.position);
    }
    // Filled anew after the stop at row 0: fresh again.
    Key(kKeyDown);
    Key(kKeyDown);
    ASSERT_EQ(m_board->GetSelectedRow(), 0);
    fresh();
    Key(kKeyUp);
    EXPECT_EQ(m_board->GetSelectedRow(), 11);
}

// The message page with the full builds' hooks installed, over a message list the test writes
// where the web fetch keeps it.
class SystemMessagePageTest : public DownloadBoardTest {
protected:
    void SetUp() override
    {
        DownloadBoardTest::SetUp();
        StartSystemMessages();
    }
    void TearDown() override
    {
        DownloadBoardTest::TearDown();
        InstallSystemMessages(nullptr);
    }

    void WriteList(const std::vector<std::string>& links)
    {
        const fs::path folder = fs::path(m_dir.Str()) / "prog" / "system" / "sysmsg";
        fs::create_directories(folder);
        std::ofstream out(folder / "msglist.xml", std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<channel><title>Messages</title>\n";
        for (size_t i = 0; i < links.size(); ++i)
            out << "<item><title>M" << i << "</title><link>" << links[i] << "</link></item>\n";
        out << "</channel>\n";
    }

    void WriteList(int count)
    {
        std::vector<std::string> links;
        for (int i = 0; i < count; ++i)
            links.push_back(std::to_string(7000 + i));
        WriteList(links);
    }

    // The board on the message page once the list has arrived.
    downUIBoard* OpenWithList()
    {
        Open();
        m_board->HandleSysMsg(notify::kWebContentReady, 11, 0, 0);
        return m_board;
    }

    static bool AskedForWeb(uint32_t b)
    {
        const std::vector<Request> requests = Requests();
        return std::any_of(requests.begin(), requests.end(),
                           [b](const Request& r) { return r.code == request::kWebContent && r.b == b; });
    }

    static bool Handed(const std::vector<uint32_t>& codes)
    {
        return std::find(codes.begin(), codes.end(), screenmsg::kMessageChosen) != codes.end();
    }

    static std::u16string Status(const downUIBoard* board)
    {
        return board->GetStatusBoxText() ? std::u16string(board->GetStatusBoxText()) : u"";
    }
};

TEST_F(SystemMessagePageTest, ListIsAskedForAndShowsTheKeptRowOnItsPage)
{
    const struct {
        int count;
        int stored;
        int selected;
        int first;
        int scrollMax;  // 0: no scroll bar
        int scrollAt;
    } cases[] = {
        {2, 1, 1, 0, 0, 0},
        {11, 10, 10, 10, 2, 2},
        {25, 13, 13, 10, 3, 2},
        {3, 7, 0, 0, 0, 0},  // the list has shrunk under the kept row: the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        WriteList(c.count);
        m_host.storedRow = c.stored;
        Open();
        EXPECT_TRUE(AskedForWeb(0xB0000));
        EXPECT_EQ(m_host.started, 1) << "busy while the list is fetched";
        m_board->HandleSysMsg(notify::kWebContentReady, 11, 0, 0);
        UIList* list = m_board->GetMessageList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), c.count);
        EXPECT_EQ(list->GetSelection(), c.selected);
        EXPECT_EQ(list->GetFirstVisible(), c.first);
        UIScrollBar* scroll = m_board->GetMessageScroll();
        EXPECT_EQ(scroll->GetParent() == m_board, c.scrollMax != 0);
        if (c.scrollMax) {
            EXPECT_EQ(scroll->GetMaximum(), c.scrollMax);
            EXPECT_EQ(scroll->GetPosition(), c.scrollAt);
        }
        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
        m_host = Host();
        std::lock_guard<std::mutex> guard(g_lock);
        g_requests.clear();
    }
}

// Only a whole printable id goes to the manager; anything else shows the failure tip.
TEST_F(SystemMessagePageTest, ChosenMessageHandsOverItsIdOrIsRefused)
{
    const std::string tooLong(downUIBoard::kLinkBufferSize, '7');
    const std::string fits(downUIBoard::kLinkBufferSize - 1, '7');
    const struct {
        std::string link;
        bool handed;
    } cases[] = {{"5001", true}, {fits, true}, {tooLong, false}, {"ab\xC3\xA9", false}, {"a b", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.size());
        WriteList({"9", c.link});
        OpenWithList();
        DrainQueue();
        m_board->GetMessageList()->SetSelection(1, 0);
        m_board->HandleUserMsg(kNotifyListEnter, downUIBoard::kMessageListId, 1, 0);
        const std::vector<uint32_t> posted = DrainQueue();
        EXPECT_EQ(Handed(posted), c.handed);
        if (c.handed) {
            EXPECT_EQ(std::string(m_board->GetLinkBuffer()), c.link);
            EXPECT_EQ(m_board->GetMessageSelection(), 1);
            EXPECT_EQ(EventRouter::Instance().GetHandler(), &m_host);
        } else {
            EXPECT_EQ(m_board->GetLinkBuffer()[0], 0);
            EXPECT_EQ(Status(m_board), AppController::Instance().GetTipText(88));
        }
        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
    }
}

TEST_F(SystemMessagePageTest, RowOutsideTheListIsIgnored)
{
    WriteList(3);
    OpenWithList();
    DrainQueue();
    for (uint32_t row : {3u, 99u, 0xFFFFFFFFu})
        m_board->HandleUserMsg(kNotifyListTapped, downUIBoard::kMessageListId, row, 0);
    EXPECT_FALSE(Handed(DrainQueue()));
    EXPECT_EQ(m_board->GetStatusBoxText(), nullptr);
    EXPECT_EQ(m_board->GetMessageSelection(), 0);
}

// A message file is named only through the web cache's rule: no id leads out of its folder.
TEST_F(SystemMessagePageTest, MessageFileNamesStayInTheMessageFolder)
{
    const SystemMessageHooks* hooks = GetSystemMessages();
    ASSERT_NE(hooks, nullptr);
    KVPath path;
    ASSERT_EQ(hooks->messagePath("5001", &path), 1);
    const std::string full = plat::Utf16ToUtf8(std::u16string_view(path.GetFullPath()));
    EXPECT_NE(full.find("system"), std::string::npos);
    EXPECT_EQ(full.substr(full.size() - 15), "sysmsg\\5001.xml");
    for (const char* id : {"../../icon/skin", "..\\..\\login\\login", "a/b", "a\\b", ""})
        EXPECT_EQ(hooks->messagePath(id, &path), 0) << id;
    // Dots alone only make an odd name inside the folder ("...xml").
    ASSERT_EQ(hooks->messagePath("..", &path), 1);
    EXPECT_NE(plat::Utf16ToUtf8(std::u16string_view(path.GetFullPath())).find("sysmsg\\...xml"), std::string::npos);
}

TEST_F(SystemMessagePageTest, FailedFetchShowsTheTipOverWhatTheCacheHolds)
{
    WriteList(2);
    Open();
    // An article's picture that did not come is not this board's; its message list is.
    m_board->StartBusyAnimation(u"x");
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    EXPECT_EQ(m_board->IsBusy(), 1);
    EXPECT_EQ(m_board->GetStatusBoxText(), nullptr);
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 11), request::kWebContentQuiet, 0);
    EXPECT_EQ(m_board->IsBusy(), 0);
    EXPECT_EQ(Status(m_board), AppController::Instance().GetTipText(88));
    ASSERT_NE(m_board->GetMessageList(), nullptr);
    EXPECT_EQ(m_board->GetMessageList()->GetItemCount(), 2) << "the older list stays readable";
    // The next move on the list takes the tip away.
    m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kMessageListId, 1, 0);
    EXPECT_EQ(m_board->GetStatusBoxText(), nullptr);
}

// The message row asks for the list. One the queue has to fetch first (answer 1) is shown
// when it comes, the busy animation running meanwhile over a page that keeps nothing of the
// download page before; any other answer shows at once what the device holds.
TEST_F(SystemMessagePageTest, TheListIsShownAtOnceOnlyWhenItIsNotAwaited)
{
    WriteList(3);
    Add(300, 2, 2);
    struct Case {
        int answer;
        bool atOnce;
    } cases[] = {{WorkerRequests::kTaken, false},
                 {WorkerRequests::kRefused, true},
                 {WorkerRequests::kTakenWithLocalData, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FakeWorker worker;
        int asked = 0;
        worker.postText = [&](uint32_t code, const char*, uint32_t b, uint32_t) {
            asked += code == request::kWebContent && b == 0xB0000;
            return c.answer;
        };
        Open();
        ShowRow(downUIBoard::kRowQueue);
        ASSERT_EQ(m_board->GetItemList()->GetParent(), m_board);
        asked = 0;
        m_host = Host();
        ShowRow(downUIBoard::kRowMessages);
        EXPECT_EQ(asked, 1);
        const auto listShown = [this] {
            return m_board->GetMessageList() && m_board->GetMessageList()->GetParent() == m_board;
        };
        EXPECT_EQ(listShown(), c.atOnce);
        EXPECT_EQ(m_host.started, c.atOnce ? 0 : 1);
        if (!c.atOnce) {
            EXPECT_EQ(m_host.busyText, std::u16string(AppController::Instance().GetTipText(3)));
        }
        EXPECT_EQ(m_board->GetItemList()->GetParent(), nullptr) << "the download rows are gone";
        EXPECT_EQ(m_board->FindChild(downUIBoard::kScrollId), nullptr);

        m_board->HandleSysMsg(notify::kWebContentReady, 11, 0, 0);
        ASSERT_TRUE(listShown());
        EXPECT_EQ(m_board->GetMessageList()->GetItemCount(), 3);
        EXPECT_EQ(m_board->IsBusy(), 0);
        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
    }
}

// The reduced build installs no hooks: no message page, nothing asked for.
TEST_F(SystemMessagePageTest, WithoutTheHooksThePageStaysAbsent)
{
    InstallSystemMessages(nullptr);
    WriteList(2);
    Open();
    EXPECT_FALSE(AskedForWeb(0xB0000));
    m_board->HandleSysMsg(notify::kWebContentReady, 11, 0, 0);
    EXPECT_TRUE(m_board->GetMessageList() == nullptr || m_board->GetMessageList()->GetParent() == nullptr);
    EXPECT_EQ(m_board->GetMenuRow(), downUIBoard::kRowMessages);
}

// Not logged in: connecting; the login turns it into the update; the account data that
// the board asked for ends it, so the indicator never runs on without end.
TEST_F(DownloadBoardTest, BusyIndicatorFromTheLoginEndsWithTheAccountData)
{
    AppController::Instance().GetSettings().onlineState = Settings::kOnlineStart;
    Open();
    EXPECT_EQ(m_board->IsBusy(), 1);
    m_board->HandleSysMsg(notify::kLoggedIn, 0, 0, 0);
    EXPECT_EQ(m_board->IsBusy(), 1);
    EXPECT_EQ(m_host.started, 2);
    m_board->HandleSysMsg(notify::kAccountDataReady, 0, 0, 0);
    EXPECT_EQ(m_board->IsBusy(), 0);
    EXPECT_EQ(m_host.stopped, m_host.started);
}

// A tap on a menu row shows its page and leaves the focus on the menu, so the next key
// moves on from there (into the list) instead of only bringing the focus back.
TEST_F(DownloadBoardTest, TappedMenuRowKeepsTheFocusForTheNextKey)
{
    Add(601, 2, 0);
    Add(602, 2, 0);
    Open();
    UIBoard* root = UIBoard::GetRoot();
    root->HandleEvent(kEventPenDown, 30, 157, 0);
    root->HandleEvent(kEventPenUp, 30, 157, 0);
    ASSERT_EQ(m_board->GetPageKind(), downUIBoard::kPageQueue);
    EXPECT_EQ(m_board->GetFocusedChild(), m_board->GetMenuList());
    Key(kKeyRight);
    EXPECT_EQ(m_board->GetFocusedChild(), m_board->GetItemList());
    Key(kKeyDown);
    EXPECT_EQ(m_board->GetSelectedRow(), 1);
}

}  // namespace

// The board's own calls go to the worker the screens were given and to no other: with one
// that takes nothing, the stalled check, pause, resume and both deletes reach it and the
// download list stays as it was.
TEST_F(DownloadBoardTest, ItsCallsGoToTheWorkerTheScreensWereGiven)
{
    FakeWorker alone;
    Add(601, 2, 2, 1, 9, 100);
    Add(602, 2, 2, 1, 9, 100);
    Add(611, 1, 1, 2, 8, 50, 1);
    Open();
    ShowRow(downUIBoard::kRowQueue);
    EXPECT_TRUE(alone.Saw("IsStalled", 601));
    Click(downUIBoard::kPauseId);
    EXPECT_TRUE(alone.Saw("SetAutoDownload", 0));
    m_board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kItemListId, 1, 0);
    Click(downUIBoard::kStartId);
    EXPECT_TRUE(alone.Saw("SetAutoDownload", 602));
    const uint32_t running = m_board->GetRowId(m_board->GetSelectedRow());
    Click(downUIBoard::kDeleteId);
    EXPECT_TRUE(alone.Saw("PauseDownload", running));
    ShowRow(downUIBoard::kRowOpened);
    Click(downUIBoard::kDeleteId);
    EXPECT_TRUE(alone.Saw("DeleteMagazine", 611));
    std::vector<uint32_t> listed = ListOrder();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<uint32_t>{601, 602, 611}));
}

// The message list that came but could not be kept names the storage; a list that did not
// come says the fetch failed.
TEST_F(SystemMessagePageTest, ListTheStorageRefusedNamesTheStorage)
{
    const struct {
        uint32_t error;
        int tip;
    } cases[] = {{kErrorStorageLocked, 107}, {kErrorStorageFull, 106}, {0, 88}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        m_board->SetStatusText(0, nullptr);
        m_board->HandleSysMsg(notify::kError, notify::ErrorParam(c.error, 11), request::kWebContentQuiet, 0);
        ASSERT_NE(m_board->GetStatusBoxText(), nullptr);
        EXPECT_EQ(std::u16string(m_board->GetStatusBoxText()), std::u16string(AppController::Instance().GetTipText(c.tip)));
    }
}

// The message list is asked for through the worker the screens were given and no other.
TEST_F(SystemMessagePageTest, ListIsAskedForThroughTheWorkerTheScreensWereGiven)
{
    FakeWorker alone;
    WriteList(2);
    Open();
    EXPECT_TRUE(alone.Saw("PostTextRequest", request::kWebContent));
    EXPECT_FALSE(AskedForWeb(0xB0000));
}
