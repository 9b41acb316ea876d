// The viewer fixture: a built magazine opened through the controller, the viewer's requests
// recorded, keys, taps and notifications routed as the window procedure would.
#pragma once

#include "EventCodes.h"
#include "EventRouter.h"
#include "KVMagShow.h"
#include "KVPage.h"
#include "KVScreenImage.h"
#include "LoadListRecord.h"
#include "MagazineFixture.h"
#include "QueueDrain.h"
#include "MainScreen.h"
#include "MainWindow.h"
#include "ScreenSwitch.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "platform/Backend.h"
#include "platform/Windowing.h"

#include <tuple>

namespace {

// One message the viewer posted through the worker's post hook. It is kept whole so that a test
// can compare it with == against an expected record.
struct Posted {
    uint32_t code, a, b, priority;
    bool operator==(const Posted&) const = default;
};
// The post hook installed in SetUp fills this in posting order. SetUp clears it, so each test sees
// only its own posts.
std::vector<Posted> g_posted;
// Counts calls to the worker's cancelReading hook. Leaving the viewer through its close entry is
// expected to raise it by one.
int g_cancelled = 0;

// Six content pages 100..105; `missing` lists the ones not downloaded yet.
[[maybe_unused]] std::string Pages(int count, std::initializer_list<int> missing = {}, const std::string& design = "240x320")
{
    std::string text = "magazine id=7 design=" + design + " catalog=-1 title=\"T\"\n";
    // Page i gets id 100+i, so Pages(3) yields pages 100, 101 and 102 at indexes 0, 1 and 2.
    for (int i = 0; i < count; ++i) {
        text += "page id=" + std::to_string(100 + i) + " type=content background=png:" + design;
        for (int m : missing)
            if (m == i)
                text += " missing";
        // Every page gets two areas, an upper one spanning y 10..100 and a lower one spanning y
        // 150..250. Each area has one text run and one action sharing the area's rect.
        text += "\narea rect=10,10,100,100 order=0\ntext rect=10,10,100,100 color=0,0,0\nrun size=12 text=\"a\"\n"
                "action number=0 kind=1 rect=10,10,100,100 colors=0,0,0;0,0,0;0,0,0 value=0\n"
                "area rect=10,150,100,250 order=1\ntext rect=10,150,100,250 color=0,0,0\nrun size=12 text=\"b\"\n"
                "action number=0 kind=1 rect=10,150,100,250 colors=0,0,0;0,0,0;0,0,0 value=0\n";
    }
    return text;
}

// A catalog at page 0 whose two items lead to pages 1 and 2; page 2 may be missing.
[[maybe_unused]] std::string Catalog(bool secondMissing)
{
    // The two catalog items target page ids 11 and 12. The optional " missing" lands on page 12
    // because it closes the last line, before the final newline.
    return std::string("magazine id=8 design=240x320 catalog=0 title=\"C\"\npage id=1 type=catalog\n"
                       "style list=0,0,240,320 margins=4,2 row=40\ncolumn id=1 title=\"c\"\n"
                       "item column=1 targets=11 text2=\"one\"\nitem column=1 targets=12 text2=\"two\"\n"
                       "page id=11 type=content background=png:8x8\npage id=12 type=content background=png:8x8") +
           (secondMissing ? " missing\n" : "\n");
}

// What the shell does for the viewer, and no more: opens it, takes it down when the main
// screens come back (which are only recorded here), and deletes on the posted events.
class ViewerScreens : public ScreenSwitch {
public:
    class Main : public MainScreen {
    public:
        void Init(int) override {}
        void DispatchTick(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    };

    // Both screens are owned here, so whatever is still held is deleted when the switch goes.
    ~ViewerScreens() override
    {
        DeleteMainScreen();
        DeleteViewerScreen();
    }
    void ShowUserRegScreen(int, int) override {}
    void ShowMainScreen(int) override
    {
        // Detaching first leaves no listener or handler pointing at the viewer. The viewer object
        // itself is not deleted here; only kEventDeleteViewer is posted.
        Detach();
        if (m_viewer)
            PostUiMessage(kEventDeleteViewer, 0, 0);
        // A second call keeps the existing main screen. Its Init and ticks do nothing, so it only
        // records that the main screens came back.
        if (!m_main)
            m_main = new Main();
    }
    void OpenMagazine(const char16_t* path, int a, int b, int) override
    {
        // The path is copied before Detach and the delete, so the pointer passed in need not
        // outlive the old viewer.
        const std::u16string copy(path);
        Detach();
        DeleteViewerScreen();
        // Open may return null. GetViewerScreen then yields null, which is why tests check v
        // before using it.
        m_viewer = KVMagShow::Open(copy.c_str(), a, b);
    }
    void DeleteUserRegScreen() override {}
    void DeleteMainScreen() override
    {
        delete m_main;
        m_main = nullptr;
    }
    void DeleteViewerScreen() override
    {
        delete m_viewer;
        m_viewer = nullptr;
    }
    KVMagShow* GetViewerScreen() const { return m_viewer; }
    MainScreen* GetMainScreen() const { return m_main; }

private:
    // This clears the root board's children, its listener and the router's handler, so no input
    // reaches a screen that is about to go.
    static void Detach()
    {
        UIBoard::GetRoot()->ClearChildren();
        UIBoard::GetRoot()->SetListener(nullptr);
        EventRouter::Instance().SetHandler(nullptr);
    }
    KVMagShow* m_viewer = nullptr;
    MainScreen* m_main = nullptr;
};

class ViewerTest : public MagazineTest {
protected:
    void SetUp() override
    {
        // The order matters: base setup, then the headless backend at 240x320, then singleton
        // resets, then the switch is installed before any open. The final Drain empties whatever
        // setup queued.
        MagazineTest::SetUp();
        plat::SelectBackend("headless");
        plat::SetScreenSize(240, 320);
        KVScreenImage::ResetForTests();
        UIBoard::ResetRootForTests();
        EventRouter::ResetForTests();
        AppController::Instance().SetScreenSize(240, 320);
        m_screens = std::make_unique<ViewerScreens>();
        AppController::SetScreenSwitch(m_screens.get());
        g_posted.clear();
        g_cancelled = 0;
        // Every post is recorded and reported as succeeding by returning 1.
        m_worker.post = [](uint32_t c, uint32_t a, uint32_t b, uint32_t p) {
            g_posted.push_back(Posted{c, a, b, p});
            return 1;
        };
        m_worker.cancelReading = [] { ++g_cancelled; };
        DataFolders::Instance().SetUserId(kUserId);  // the user's folders hold the private settings
        Drain();
    }

    void TearDown() override
    {
        // The switch is uninstalled before the screens are deleted, so the controller holds no
        // dangling switch during the deletes.
        AppController::SetScreenSwitch(nullptr);
        m_screens.reset();
        AppController::ResetForTests();
        // Entries are removed from index 0 until the list is empty, without deleting them.
        for (LockedPtrList* list = EventRouter::Instance().GetList(EventRouter::kListDownloads); list->GetCount();)
            list->Detach(0);  // the record is the fixture's own
        EventRouter::ResetForTests();
        UIBoard::ResetRootForTests();
        KVScreenImage::ResetForTests();
        Drain();
        MagazineTest::TearDown();
    }

    // The messages posted to the (absent) main window, in order.
    static std::vector<uint32_t> Drain()
    {
        bool overflow = false;
        // At most 10000 messages are handled. If overflow is set, the queue still held more, and
        // the test fails.
        std::vector<uint32_t> codes = DrainQueue(10000, &overflow);
        EXPECT_FALSE(overflow) << "the queue never empties";
        return codes;
    }

    KVMagShow* OpenViewer(const std::string& description, int incomplete = 0, int page = 0)
    {
        // The built file is written before the controller opens it. The incomplete and page values
        // pass straight through as the open's second and third arguments.
        WriteFile(mag::Build(Describe(description)).bytes);
        AppController::Instance().OpenMagazine(WidePath().c_str(), incomplete, page, 0);
        return Screens().GetViewerScreen();
    }

    static void Key(uint32_t key)
    {
        // Each key is routed as a down followed by an up to the router's current handler.
        EventRouter::Instance().Route(kEventKeyDown, key, 0, 0);
        EventRouter::Instance().Route(kEventKeyUp, key, 0, 0);
    }
    static void Tap(int32_t x, int32_t y)
    {
        EventRouter::Instance().Route(kEventPenDown, uint32_t(x), uint32_t(y), 0);
        EventRouter::Instance().Route(kEventPenUp, uint32_t(x), uint32_t(y), 0);
    }
    static void Note(uint32_t code, uint32_t a, uint32_t b) { EventRouter::Instance().Route(code, a, b, 0); }

    // The index is 0-based: OpenViewer(..., 0, 1) starts with this returning 1.
    static int32_t Page(KVMagShow* v) { return v->GetMag()->GetCurrentPageIndex(); }

    void ListDownload(uint32_t magazineId, uint32_t titleId)
    {
        m_record.magazineId = magazineId;
        m_record.titleId = titleId;
        // The list holds m_record's address, so m_record must stay alive until TearDown detaches
        // it.
        EventRouter::Instance().GetList(EventRouter::kListDownloads)->Append(&m_record);
    }

    ViewerScreens& Screens() { return *m_screens; }

    static constexpr uint32_t kUserId = 10001;
    LoadListRecord m_record;
    std::unique_ptr<ViewerScreens> m_screens;
};

}  // namespace
