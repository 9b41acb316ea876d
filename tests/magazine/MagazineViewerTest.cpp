// The viewer screen over built magazines: opening at a page, turning with keys and pen,
// scrolling, catalog links, missing pages, the reading download, view mode kept across runs,
// and a magazine that does not open.
#include "ViewerFixture.h"

#include "EventCodes.h"
#include "LastError.h"

namespace {

TEST_F(ViewerTest, OpensAtTheStartPageOnTheRootBoardAndDrawsIt)
{
    KVMagShow* v = OpenViewer(Pages(4), 0, 2);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->IsOpen());
    EXPECT_EQ(Page(v), 2);
    EXPECT_EQ(v->GetMagazineId(), 7u);
    EXPECT_EQ(UIBoard::GetRoot()->GetChild(0), v);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), v);
    EXPECT_TRUE(v->GetButton(KVMagShow::kPrevButtonId)->IsVisible());
    EXPECT_TRUE(v->GetButton(KVMagShow::kNextButtonId)->IsVisible());
    EXPECT_FALSE(v->GetButton(KVMagShow::kOriginalButtonId)->IsVisible());  // the page fits the screen
    // The page number is drawn in magenta at the top right of the back buffer.
    plat::Surface* frame = KVScreenImage::GetBackBuffer()->GetSurface();
    int magenta = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 180; x < 240; ++x)
            magenta += frame->ColorAt(x, y) == plat::Color{255, 0, 255};
    EXPECT_GT(magenta, 0);
}

TEST_F(ViewerTest, KeysAndPenTurnPagesAndWrapAtTheEnds)
{
    KVMagShow* v = OpenViewer(Pages(3));
    ASSERT_TRUE(v && v->IsOpen());
    EXPECT_FALSE(v->GetButton(KVMagShow::kPrevButtonId)->IsVisible());  // on page 0
    Key(kKeyRight);
    EXPECT_EQ(Page(v), 1);
    Key(kKeyLeft);
    EXPECT_EQ(Page(v), 0);
    Tap(240 - 5, 320 - 5);  // the next button
    EXPECT_EQ(Page(v), 1);
    Tap(5, 320 - 5);  // the previous button
    EXPECT_EQ(Page(v), 0);
    Key(kKeyRight);
    Key(kKeyRight);
    EXPECT_EQ(Page(v), 2);
    EXPECT_EQ(v->GetMag()->HasNextPresentPage(), 2);  // the last page: the button turns to page 0
    Tap(240 - 5, 320 - 5);
    EXPECT_EQ(Page(v), 0);
    Key(kKeyLeft);  // backwards from page 0: the last page
    EXPECT_EQ(Page(v), 2);
    Key(kKeyRight);
    EXPECT_EQ(Page(v), 0);
}

// The last page's button (back to the first page) is wider than the next-page button: it
// grows to the left and keeps its right border on the screen, and the whole of it takes a tap.
TEST_F(ViewerTest, LastPagesButtonStaysWhollyOnTheScreen)
{
    KVMagShow* v = OpenViewer(Pages(3));
    ASSERT_TRUE(v && v->IsOpen());
    const UIBase* next = v->GetButton(KVMagShow::kNextButtonId);
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE(page);
        while (Page(v) != page)
            Key(kKeyRight);
        const Rect r = next->GetRect();
        EXPECT_EQ(r.x + r.w, 240) << "right border at the screen's edge";
        EXPECT_EQ(r.y + r.h, 320);
    }
    const Rect last = next->GetRect();
    EXPECT_EQ(last.w, 21) << "the wider picture of the last page";
    Tap(last.x + 1, 320 - 5);
    EXPECT_EQ(Page(v), 0) << "its left part takes the tap too";
    EXPECT_EQ(next->GetRect().w, 17);
    EXPECT_EQ(next->GetRect().x + next->GetRect().w, 240);
}

TEST_F(ViewerTest, UpAndDownMoveTheSelectionOverTheAreas)
{
    KVMagShow* v = OpenViewer(Pages(2));
    ASSERT_TRUE(v && v->IsOpen());
    Key(kKeyDown);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetSelected(), 0);
    Key(kKeyDown);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetSelected(), 1);
    Key(kKeyUp);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetSelected(), 0);
    Key(kKeyEnter);  // opens the selected area
    EXPECT_TRUE(v->GetMag()->HasOpenedArea());
}

TEST_F(ViewerTest, OriginalSizeScrollsByDragAndByTheViewPoint)
{
    KVMagShow* v = OpenViewer(Pages(2, {}, "480x640"));
    ASSERT_TRUE(v && v->IsOpen());
    ASSERT_TRUE(v->GetButton(KVMagShow::kOriginalButtonId)->IsVisible());
    Tap(240 - 5, 5);  // the original-size button
    ASSERT_EQ(v->GetOriginalSize(), 1);
    EXPECT_FALSE(v->GetButton(KVMagShow::kPrevButtonId)->IsVisible());
    EXPECT_FALSE(v->GetButton(KVMagShow::kNextButtonId)->IsVisible());
    Key(kKeyRight);  // left and right do not turn pages at original size
    EXPECT_EQ(Page(v), 0);

    // Dragging the pen to the left shows more of the right; not beyond the picture's edge.
    EventRouter& r = EventRouter::Instance();
    r.Route(kEventPenDown, 200, 200, 0);
    r.Route(kEventPenMove, 205, 200, 0);  // below the threshold
    EXPECT_EQ(v->GetScrollX(), 0);
    int32_t x = 200;
    for (int i = 0; i < 40; ++i)
        r.Route(kEventPenMove, uint32_t(x -= 11), 200, 0);
    EXPECT_EQ(v->GetScrollX(), 240);
    EXPECT_EQ(v->GetScrollY(), 0);
    r.Route(kEventPenUp, uint32_t(x), 200, 0);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetSelected(), -1);  // a drag is no tap
    r.Route(kEventPenDown, 100, 100, 0);
    r.Route(kEventPenMove, 120, 100, 0);  // to the right: the offset goes back
    EXPECT_LT(v->GetScrollX(), 240);
    r.Route(kEventPenUp, 120, 100, 0);

    // Toggled off and on again: the arrow keys move the point to the middle, then the picture.
    Tap(240 - 5, 5);
    ASSERT_EQ(v->GetOriginalSize(), 0);
    Tap(240 - 5, 5);
    ASSERT_EQ(v->GetOriginalSize(), 1);
    EXPECT_EQ(v->GetScrollY(), 0);
    for (int i = 0; i < 60; ++i)
        r.Route(kEventKeyDown, kKeyDown, 0, 0);
    EXPECT_EQ(v->GetScrollY(), 320);
    EXPECT_GT(v->GetViewY(), 160);
    EXPECT_LT(v->GetViewY(), 320);
    // The point over the first area (design 10..100) selects it.
    for (int i = 0; i < 60; ++i)
        r.Route(kEventKeyDown, kKeyUp, 0, 0);
    EXPECT_EQ(v->GetScrollY(), 0);
    EXPECT_EQ(v->GetViewY(), 0);
    r.Route(kEventKeyDown, kKeyDown, 0, 0);
    r.Route(kEventKeyDown, kKeyRight, 0, 0);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetSelected(), 0);
}

TEST_F(ViewerTest, CatalogItemsLeadToTheirPagesAndMissingOnesAreRequested)
{
    KVMagShow* v = OpenViewer(Catalog(true), 1);
    ASSERT_TRUE(v && v->IsOpen());
    EXPECT_EQ(Page(v), 0);
    Key(kKeyDown);  // selects the first item
    Key(kKeyEnter);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetPageId(), 11u);

    v->GetMag()->GoToCatalog();
    Key(kKeyDown);
    Key(kKeyDown);  // the second item, whose page has not arrived
    s_requests.clear();
    Key(kKeyEnter);
    EXPECT_EQ(Page(v), 0);
    ASSERT_FALSE(s_requests.empty());
    EXPECT_EQ(s_requests.back().magazineId, 8u);
    EXPECT_EQ(s_requests.back().ids, (std::vector<uint32_t>{12}));
    EXPECT_TRUE(v->IsBusyShown());

    // The page arrives for another magazine: nothing changes; for this one: it is shown.
    Note(0x3012, 99, 3);
    EXPECT_EQ(Page(v), 0);
    EXPECT_TRUE(v->IsBusyShown());
    mag::Magazine full = Describe(Catalog(false));
    WriteFile(mag::Build(full).bytes);
    Note(0x3012, 8, 3);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetPageId(), 12u);
    EXPECT_FALSE(v->IsBusyShown());
}

TEST_F(ViewerTest, AMissingNextPageWaitsWithTheBusyIndicatorUntilItArrives)
{
    KVMagShow* v = OpenViewer(Pages(3, {1, 2}), 1);
    ASSERT_TRUE(v && v->IsOpen());
    EXPECT_FALSE(v->GetButton(KVMagShow::kNextButtonId)->IsVisible());
    EXPECT_TRUE(v->IsBusyShown());
    WriteFile(mag::Build(Describe(Pages(3, {2}))).bytes);
    Note(0x300A, 7, 2);
    EXPECT_TRUE(v->GetButton(KVMagShow::kNextButtonId)->IsVisible());
    EXPECT_FALSE(v->IsBusyShown());
    Key(kKeyRight);
    EXPECT_EQ(Page(v), 1);
}

// Turning onto pages not there yet tells the reading download the index wanted (counted
// from 0) and waits; the download's note counts from 1, so the 4th page's note shows index 3.
TEST_F(ViewerTest, TheWantedPageShownOnArrivalIsTheOneTurnedTo)
{
    KVMagShow* v = OpenViewer(Pages(6, {3, 4, 5}), 1, 2);
    ASSERT_TRUE(v && v->IsOpen());
    s_readingPages.clear();
    Key(kKeyRight);
    EXPECT_EQ(Page(v), 2);
    EXPECT_EQ(s_readingPages, (std::vector<uint16_t>{3}));
    WriteFile(mag::Build(Describe(Pages(6, {4, 5}))).bytes);
    Note(0x3012, 7, 4);
    EXPECT_EQ(Page(v), 3);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetPageId(), 103u);
}

TEST_F(ViewerTest, ReadingDownloadIsKeptGoingAndConfirmationsAreAsked)
{
    mag::Magazine m = Describe(Pages(2));
    WriteFile(mag::Build(m).bytes);
    ListDownload(7, 4242);
    AppController::Instance().OpenMagazine(WidePath().c_str(), 1, 0, 0);
    KVMagShow* v = Screens().GetViewerScreen();
    ASSERT_TRUE(v && v->IsOpen());
    EXPECT_EQ(g_posted, (std::vector<Posted>{{0x4004, 7, 4242, 2}}));

    Note(0x301D, 7, 4242);  // failed: posted again
    EXPECT_EQ(g_posted.size(), 2u);
    Note(0x301F, 0x0332, 7);
    ASSERT_EQ(v->GetQuestion(), KVMagShow::kConfirmQuestion);
    EXPECT_NE(v->GetQuestionText().find(u"3.50"), std::u16string::npos);
    Note(0x301D, 7, 4242);  // not while the question is open
    EXPECT_EQ(g_posted.size(), 2u);
    Key(kKeyRight);  // keys belong to the question
    EXPECT_EQ(Page(v), 0);
    Key(kKeySoftLeft);  // confirmed
    EXPECT_FALSE(v->IsMessageShown());
    EXPECT_EQ(g_posted.back(), (Posted{0x4017, 7, 0, 2}));
    Note(0x301B, 3, 7);  // refused: status text
    EXPECT_TRUE(v->IsStatusShown());
    EXPECT_EQ(v->GetStatusText(), 29u);
    Note(0x301B, 1, 7);  // accepted: reading goes on
    EXPECT_EQ(g_posted.back(), (Posted{0x4004, 7, 4242, 2}));
    Note(0x3001, 241, 0x4004);  // errors of other requests say nothing
    Note(0x3001, 241, 0x4017);
    EXPECT_EQ(v->GetStatusText(), 48u);
    // A page the storage refused is told, whichever download fetched it.
    Note(0x3001, kErrorStorageFull, 0x4004);
    EXPECT_EQ(v->GetStatusText(), 106u);
    Note(0x3001, kErrorStorageLocked, 0x4005);
    EXPECT_EQ(v->GetStatusText(), 107u);
    // As the worker posts them: the request the failure ended in the high half.
    Note(0x3001, notify::ErrorParam(kErrorStorageFull, 0x4004), 0x4004);
    EXPECT_EQ(v->GetStatusText(), 106u);
    Note(0x3001, notify::ErrorParam(kErrorStorageLocked, 0x4004), 0x4004);
    EXPECT_EQ(v->GetStatusText(), 107u);

    // A declined confirmation closes the viewer.
    Note(0x301F, 0x0100, 7);
    Key(kKeySoftRight);
    EXPECT_EQ(g_cancelled, 1);
    EXPECT_NE(Screens().GetMainScreen(), nullptr);
}

TEST_F(ViewerTest, ViewModeAndPlaceAreSavedOnCloseAndTheModeRestoredOnOpen)
{
    DataFolders::Instance().GetPrivateSettings()->viewMode = 1;
    KVMagShow* v = OpenViewer(Pages(4, {}, "480x640"), 0, 1);
    ASSERT_TRUE(v && v->IsOpen());
    EXPECT_EQ(v->GetMag()->GetViewMode(), 1u);
    EXPECT_FALSE(v->GetButton(KVMagShow::kOriginalButtonId)->IsVisible());  // no original size in text view
    Key(kKeyRight);
    EXPECT_EQ(Page(v), 2);
    Drain();
    Key(kKeySoftRight);  // nothing open: leave the viewer
    EXPECT_EQ(g_cancelled, 1);
    AppController& app = AppController::Instance();
    ASSERT_NE(Screens().GetMainScreen(), nullptr);
    EXPECT_EQ(app.GetMagazineId(), 7u);
    EXPECT_EQ(app.GetMagazineValue(), 2);
    const std::vector<uint32_t> posted = Drain();
    EXPECT_NE(std::find(posted.begin(), posted.end(), kEventDeleteViewer), posted.end());
    Screens().DeleteViewerScreen();

    // What was saved is read back by a fresh start.
    DataFolders::ResetForTests();
    DataFolders::Instance().SetUserId(kUserId);
    const PrivateSettings* saved = DataFolders::Instance().GetPrivateSettings();
    EXPECT_EQ(saved->viewMode, 1);
    EXPECT_EQ(saved->lastMagazineId, 7u);
    EXPECT_EQ(saved->lastPageIndex, 2);
    DataFolders::Instance().GetPrivateSettings()->viewMode = 0;
    AppController::Instance().OpenMagazine(WidePath().c_str(), 0, 0, 0);
    EXPECT_EQ(Screens().GetViewerScreen()->GetMag()->GetViewMode(), 0u);
}

TEST_F(ViewerTest, AMagazineThatDoesNotOpenBringsTheMainScreensBack)
{
    for (const auto& [name, bytes] : {std::tuple{"missing", std::vector<uint8_t>{}},
                                      std::tuple{"foreign", std::vector<uint8_t>(200, 'x')}}) {
        SCOPED_TRACE(name);
        if (!bytes.empty())
            WriteFile(bytes);
        const std::u16string path = bytes.empty() ? u"\\nowhere\\x.hmag" : WidePath();
        AppController& app = AppController::Instance();
        app.OpenMagazine(path.c_str(), 0, 0, 0);
        ASSERT_NE(Screens().GetViewerScreen(), nullptr);
        EXPECT_FALSE(Screens().GetViewerScreen()->IsOpen());
        EXPECT_EQ(EventRouter::Instance().GetHandler(), nullptr);
        EXPECT_EQ(UIBoard::GetRoot()->GetChildCount(), 0u);
        for (uint32_t code : Drain())
            EventRouter::Instance().Route(code, 0, 0, 0);
        for (uint32_t code : Drain())
            EventRouter::Instance().Route(code, 0, 0, 0);
        EXPECT_EQ(Screens().GetViewerScreen(), nullptr);
        EXPECT_NE(Screens().GetMainScreen(), nullptr);
    }
}

TEST_F(ViewerTest, AStartPageThatCannotBeLoadedIsAnOpenError)
{
    KVMagShow* v = OpenViewer(Pages(2, {0, 1}), 1);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->IsOpen());
}

}  // namespace
