// The viewer's menus and dialogs: the viewer menu's entries, the bookmark menu, adding,
// jumping to and deleting bookmarks, the recommend form and the quit question.
#include "ButtonCaptions.h"
#include "KVEditor.h"
#include "KVMagAddMark.h"
#include "UINotifyCodes.h"
#include "KVMagCommend.h"
#include "KVMagDelMark.h"
#include "KVMagMainMenu.h"
#include "KVMagMarkMenu.h"
#include "SmartphoneBuild.h"
#include "UICheckBox.h"
#include "UIMessage.h"
#include "ViewerFixture.h"
#include "platform/ImageCodec.h"
#include "platform/Surface.h"

#include <string>

namespace {

std::u16string Text(const char16_t* text)
{
    return text ? text : u"";
}

class ViewerMenusTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
    }
    void TearDown() override
    {
        ViewerTest::TearDown();
        KVEditor::ResetForTests();
    }

    // A listed magazine (bookmarks live on its download record), opened at page.
    KVMagShow* OpenListed(int page = 0, const std::string& design = "240x320")
    {
        WriteFile(mag::Build(Describe(Pages(6, {}, design))).bytes);
        ListDownload(7, 1);
        AppController::Instance().OpenMagazine(WidePath().c_str(), 0, page, 0);
        return Screens().GetViewerScreen();
    }

    // Opens the viewer menu and walks to entry with Down.
    static void ChooseEntry(KVMagShow* v, int entry)
    {
        if (!v->IsMenuOpen())
            Key(kKeySoftLeft);
        while (v->GetMainMenu()->GetChosen() != entry)
            Key(kKeyDown);
    }
    static void OpenMarkMenu(KVMagShow* v)
    {
        ChooseEntry(v, KVMagShow::kEntryBookmarks);
        Key(kKeyRight);
    }
    static void AddBookmark(KVMagShow* v, const char16_t* name)
    {
        OpenMarkMenu(v);
        Key(kKeySoftLeft);  // add is chosen unless three exist
        ASSERT_NE(v->GetAddMark(), nullptr);
        KVEditor::GetInstance().SetText(0, name);
        Key(kKeySoftLeft);
    }
    static std::u16string Name(int index)
    {
        char16_t name[20] = {};
        AppController::Instance().GetBookmarkName(7, index, name);
        return name;
    }
    static int Count() { return AppController::Instance().GetBookmarkCount(7); }
};

TEST_F(ViewerMenusTest, TheViewerMenuOpensOnTheLeftSoftKeyAndWalksItsEnabledEntries)
{
    KVMagShow* v = OpenViewer(Pages(3, {}, "480x640"));
    ASSERT_TRUE(v && v->IsOpen());
    Key(kKeySoftLeft);
    ASSERT_TRUE(v->IsMenuOpen());
    KVMagMainMenu* menu = v->GetMainMenu();
    EXPECT_EQ(menu->GetParent(), v);
    EXPECT_EQ(menu->GetChosen(), 0);
    Key(kKeyUp);  // from the first entry round to the last
    EXPECT_EQ(menu->GetChosen(), KVMagShow::kEntryQuit);
    EXPECT_EQ(menu->GetPreviousChosen(), 0);
    EXPECT_TRUE(menu->GetEntryButton(KVMagShow::kEntryQuit)->IsFocused());
    EXPECT_FALSE(menu->GetEntryButton(0)->IsFocused());
    Key(kKeyDown);
    EXPECT_EQ(menu->GetChosen(), 0);
    Key(kKeyRight);  // keys the menu does not take do not turn pages under it
    EXPECT_EQ(Page(v), 0);
    Key(kKeySoftRight);
    EXPECT_FALSE(v->IsMenuOpen());

    // Original size (entry 3), then the switch of view (entry 1) is skipped while it is on.
    ChooseEntry(v, KVMagShow::kEntryOriginalSize);
    Key(kKeySoftLeft);
    EXPECT_EQ(v->GetOriginalSize(), 1);
    EXPECT_FALSE(v->IsMenuOpen());
    EXPECT_FALSE(menu->IsEntryEnabled(KVMagShow::kEntrySwitchView));
    Key(kKeySoftLeft);
    Key(kKeyUp);
    Key(kKeyUp);
    EXPECT_EQ(menu->GetChosen(), 0);  // 3 -> 2 -> (1 skipped) 0
    ChooseEntry(v, KVMagShow::kEntryOriginalSize);
    Key(kKeyEnter);  // Enter acts as the left soft key
    EXPECT_EQ(v->GetOriginalSize(), 0);

    // Switching to the text view disables the original size.
    ChooseEntry(v, KVMagShow::kEntrySwitchView);
    Key(kKeySoftLeft);
    EXPECT_EQ(v->GetMag()->GetViewMode(), 1u);
    EXPECT_FALSE(menu->IsEntryEnabled(KVMagShow::kEntryOriginalSize));
    EXPECT_FALSE(v->GetButton(KVMagShow::kOriginalButtonId)->IsVisible());

    // Entry 0 leaves the viewer.
    ChooseEntry(v, KVMagShow::kEntryClose);
    Key(kKeySoftLeft);
    EXPECT_EQ(g_cancelled, 1);
    EXPECT_NE(Screens().GetMainScreen(), nullptr);
}

TEST_F(ViewerMenusTest, TapsOpenTheMenuChooseItsRowsAndCloseItElsewhere)
{
    KVMagShow* v = OpenViewer(Pages(3, {}, "480x640"));
    ASSERT_TRUE(v && v->IsOpen());
    const Rect button = v->GetButton(KVMagShow::kMenuButtonId)->GetRect();
    Tap(button.x + 2, button.y + 2);
    ASSERT_TRUE(v->IsMenuOpen());
    const Rect menu = v->GetMainMenu()->GetRect();
    EXPECT_GE(menu.y, button.y + button.h);  // below its button
    Tap(200, 300);  // elsewhere
    EXPECT_FALSE(v->IsMenuOpen());
    Tap(button.x + 2, button.y + 2);
    // Row e lies one row height further down than e row heights.
    const int32_t row = AppController::Instance().GetLayoutTable().GetMetric(1);
    Tap(menu.x + 5, menu.y + (KVMagShow::kEntryOriginalSize + 1) * row + 3);
    EXPECT_EQ(v->GetOriginalSize(), 1);
    EXPECT_FALSE(v->IsMenuOpen());
    Tap(button.x + 2, button.y + 2);
    Tap(menu.x + 5, menu.y + 3);  // the strip above the first row chooses nothing
    EXPECT_TRUE(v->IsMenuOpen());
    Tap(menu.x + 5, menu.y + (KVMagShow::kEntrySwitchView + 1) * row + 3);  // disabled at original size
    EXPECT_TRUE(v->IsMenuOpen());
    EXPECT_EQ(v->GetMag()->GetViewMode(), 0u);
}

TEST_F(ViewerMenusTest, TheQuitQuestionIsAMessageBoxAnsweredByKeysOrTaps)
{
    KVMagShow* v = OpenViewer(Pages(3), 0, 1);
    ASSERT_TRUE(v && v->IsOpen());
    ChooseEntry(v, KVMagShow::kEntryQuit);
    Key(kKeySoftLeft);
    UIMessage* box = v->GetMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(v->GetQuestion(), KVMagShow::kQuitQuestion);
    EXPECT_EQ(box->GetOpener(), KVMagShow::kQuitOpener);
    EXPECT_EQ(box->GetStyle(), KVMagShow::kQuitStyle);
    EXPECT_EQ(box->GetParent(), v);
    EXPECT_EQ(box->GetRect().x, KVMagShow::kMessageX);
    EXPECT_EQ(box->GetRect().y, KVMagShow::kMessageY);
    // The question is the tip text that asks it, with captions on both buttons.
    EXPECT_EQ(v->GetQuestionText(), u"确定要退出程序吗?");
    EXPECT_EQ(Text(box->GetOkButton()->GetCaption()), Text(AppController::Instance().GetUiText(95)));
    EXPECT_EQ(Text(box->GetCancelButton()->GetCaption()), Text(AppController::Instance().GetUiText(94)));
    EXPECT_EQ(box->GetCancelButton()->GetRect().x, 190);
    EXPECT_EQ(box->GetOkButton()->GetRect().y, 100);
    Key(kKeyRight);  // keys belong to the box
    EXPECT_EQ(Page(v), 1);

    // A tap on cancel: the box goes, the viewer stays.
    const Rect cancel = box->GetCancelButton()->GetRect();
    Drain();
    Tap(KVMagShow::kMessageX + cancel.x + 2, KVMagShow::kMessageY + cancel.y + 2);
    EXPECT_FALSE(v->IsMessageShown());
    std::vector<uint32_t> posted = Drain();
    EXPECT_EQ(std::find(posted.begin(), posted.end(), uint32_t(kMsgPurgeAndQuit)), posted.end());

    // Confirmed: the place is saved and the program quits.
    ChooseEntry(v, KVMagShow::kEntryQuit);
    Key(kKeySoftLeft);
    ASSERT_TRUE(v->IsMessageShown());
    Key(kKeySoftLeft);
    EXPECT_FALSE(v->IsMessageShown());
    posted = Drain();
    EXPECT_NE(std::find(posted.begin(), posted.end(), uint32_t(kMsgPurgeAndQuit)), posted.end());
    EXPECT_EQ(DataFolders::Instance().GetPrivateSettings()->lastPageIndex, 1);
}

TEST_F(ViewerMenusTest, BookmarksAreAddedListedAndJumpedTo)
{
    KVMagShow* v = OpenListed(2);
    ASSERT_TRUE(v && v->IsOpen());
    OpenMarkMenu(v);
    KVMagMarkMenu* marks = v->GetMarkMenu();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->GetEntryCount(), 2);
    EXPECT_FALSE(marks->IsEntryEnabled(KVMagMarkMenu::kEntryDelete));
    EXPECT_EQ(marks->GetChosen(), 0);
    Key(kKeyLeft);  // closes the bookmark menu
    EXPECT_EQ(v->GetMarkMenu(), nullptr);

    // The default name is the page and text 16; OK stores the box's text with the page.
    OpenMarkMenu(v);
    Key(kKeySoftLeft);
    ASSERT_NE(v->GetAddMark(), nullptr);
    EXPECT_FALSE(v->IsMenuOpen());
    EXPECT_EQ(Text(KVEditor::GetInstance().GetText(0)), u"2" + Text(AppController::Instance().GetUiText(16)));
    Key(kKeySoftLeft);
    EXPECT_EQ(v->GetAddMark(), nullptr);  // closed and deleted
    EXPECT_EQ(KVEditor::GetInstance().GetBoxCount(), 0);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(AppController::Instance().GetBookmarkPage(7, 0), 2);

    // Cancel stores nothing; OK with an empty name keeps the dialog open and stores
    // nothing; a long name is cut to the 16 characters the box takes.
    OpenMarkMenu(v);
    Key(kKeySoftLeft);
    Key(kKeySoftRight);
    EXPECT_EQ(Count(), 1);
    OpenMarkMenu(v);
    Key(kKeySoftLeft);
    ASSERT_NE(v->GetAddMark(), nullptr);
    KVEditor::GetInstance().SetText(0, u"");
    Key(kKeySoftLeft);
    ASSERT_NE(v->GetAddMark(), nullptr);
    EXPECT_TRUE(v->GetAddMark()->IsNameRequired());
    Tap(v->GetAddMark()->GetOkRect().x + 2, v->GetAddMark()->GetOkRect().y + 2);
    ASSERT_NE(v->GetAddMark(), nullptr);
    EXPECT_EQ(Count(), 1);
    Key(kKeySoftRight);
    EXPECT_EQ(v->GetAddMark(), nullptr);
    Key(kKeyRight);
    Key(kKeyRight);  // page 4
    AddBookmark(v, u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Name(1), u"abcdefghijklmnop");
    Key(kKeyRight);
    AddBookmark(v, u"third");
    ASSERT_EQ(Count(), 3);

    // Three: the add entry is refused, delete chosen, the names listed.
    OpenMarkMenu(v);
    marks = v->GetMarkMenu();
    EXPECT_EQ(marks->GetEntryCount(), 5);
    EXPECT_FALSE(marks->IsEntryEnabled(KVMagMarkMenu::kEntryAdd));
    EXPECT_EQ(marks->GetChosen(), KVMagMarkMenu::kEntryDelete);
    EXPECT_EQ(std::u16string(marks->GetBookmark(2)), u"third");
    EXPECT_EQ(marks->GetBookmark(3), nullptr);
    EXPECT_EQ(Text(marks->GetEntryButton(4)->GetCaption()), u"third");
    Key(kKeyUp);  // the add entry is skipped: round to the last
    EXPECT_EQ(marks->GetChosen(), 4);
    v->OpenAddMark();  // even asked directly, no dialog while three exist
    EXPECT_EQ(v->GetAddMark(), nullptr);

    // Go to bookmark 1 by key, bookmark 2 by tap.
    Key(kKeyUp);
    Key(kKeyUp);
    Key(kKeySoftLeft);
    EXPECT_EQ(Page(v), 2);
    EXPECT_FALSE(v->IsMenuOpen());
    OpenMarkMenu(v);
    const Rect at = v->GetMarkMenu()->GetRect();
    const int32_t row = AppController::Instance().GetLayoutTable().GetMetric(1);
    Tap(at.x + 5, at.y + (KVMagMarkMenu::kFirstRow + 3) * row + 3);
    EXPECT_EQ(Page(v), 4);
}

TEST_F(ViewerMenusTest, DeletingKeepsTheUncheckedBookmarksInTheirOrder)
{
    KVMagShow* v = OpenListed(1);
    ASSERT_TRUE(v && v->IsOpen());
    // Without bookmarks the delete entry is disabled: no list opens.
    OpenMarkMenu(v);
    v->OpenDelMark();
    EXPECT_EQ(v->GetDelMark(), nullptr);
    Key(kKeySoftRight);
    Key(kKeySoftRight);
    for (const char16_t* name : {u"one", u"two", u"three"})
        AddBookmark(v, name);
    ASSERT_EQ(Count(), 3);

    OpenMarkMenu(v);
    Key(kKeySoftLeft);  // delete is chosen with three
    KVMagDelMark* del = v->GetDelMark();
    ASSERT_NE(del, nullptr);
    // A tap on cancel asks the viewer to close it: nothing changes.
    const Rect cancel = del->GetCancelRect();
    Tap(cancel.x + 2, cancel.y + 2);
    EXPECT_EQ(v->GetDelMark(), nullptr);
    EXPECT_EQ(Count(), 3);

    // Nothing checked: every bookmark comes back unchanged.
    OpenMarkMenu(v);
    Key(kKeySoftLeft);
    ASSERT_NE(v->GetDelMark(), nullptr);
    Key(kKeySoftLeft);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Name(0), u"one");
    EXPECT_EQ(Name(2), u"three");
}

TEST_F(ViewerMenusTest, TheRecommendFormHasItsBoxesAndClosesOnEitherButton)
{
    KVMagShow* v = OpenViewer(Pages(2));
    ASSERT_TRUE(v && v->IsOpen());
    v->HandleUserMsg(kNotifyRecommendClosing, 0, 0, 0);  // opens the form
    KVMagCommend* form = v->GetCommend();
    ASSERT_NE(form, nullptr);
    KVEditor& editor = KVEditor::GetInstance();
    ASSERT_EQ(editor.GetBoxCount(), 3);
    const Rect expected[] = {{40, 60, 160, 15}, {40, 110, 160, 15}, {40, 160, 160, 60}};
    for (int i = 0; i < 3; ++i) {
        Rect r;
        editor.GetBoxRect(&r, editor.GetBoxWindow(i));
        EXPECT_EQ(r, expected[i]) << i;
    }
    Key(kKeyRight);  // the form takes every event
    EXPECT_EQ(Page(v), 0);

    // Either soft key closes the form and takes its boxes away.
    editor.SetText(0, u"13800138000");
    Key(kKeySoftRight);
    EXPECT_EQ(v->GetCommend(), nullptr);
    EXPECT_EQ(editor.GetBoxCount(), 0);
    v->HandleUserMsg(kNotifyRecommendClosing, 0, 0, 0);
    Key(kKeySoftLeft);
    EXPECT_EQ(v->GetCommend(), nullptr);

    // So does a tap on OK.
    v->HandleUserMsg(kNotifyRecommendClosing, 0, 0, 0);
    form = v->GetCommend();
    ASSERT_NE(form, nullptr);
    editor.SetText(0, u"13800138000");
    editor.SetText(1, u"Lan");
    editor.SetText(2, u"a good read");
    const Rect ok = form->GetOkRect();
    Tap(ok.x + 2, ok.y + 2);
    EXPECT_EQ(v->GetCommend(), nullptr);
    EXPECT_EQ(editor.GetBoxCount(), 0);
}

// The Smartphone build's add-bookmark dialog: the same dialog without the input-method
// button and list, worked by the soft keys alone.
class SmartphoneAddMarkTest : public ViewerMenusTest {
protected:
    void SetUp() override
    {
        ViewerMenusTest::SetUp();
        KVMagAddMark::InstallBuildTable(*kSmartphoneBuild.addMark);
    }
    void TearDown() override
    {
        KVMagAddMark::InstallBuildTable(KVMagAddMark::kPocketPc);
        ViewerMenusTest::TearDown();
    }

    static KVMagAddMark* OpenAddMark(KVMagShow* v)
    {
        OpenMarkMenu(v);
        Key(kKeySoftLeft);
        return v->GetAddMark();
    }
    static bool InputPanelPosted()
    {
        for (uint32_t code : Drain())
            if (code == kMsgInputPanel)
                return true;
        return false;
    }
    static std::vector<uint32_t> Pixels(const Rect& r, const char* keep = nullptr)
    {
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface& s = *KVScreenImage::GetBackBuffer()->GetSurface();
        // With QUILLORA_TEST_FRAMES set, the screen is also written there for a person to see.
        if (const char* folder = getenv("QUILLORA_TEST_FRAMES"); folder && keep)
            plat::ImageCodec::WritePngFile(s, std::string(folder) + "/" + keep + ".png");
        std::vector<uint32_t> out;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                out.push_back(s.PixelAt(x, y));
        return out;
    }
};

// The name typed, the left soft key stores it with the page and closes; the right soft
// key closes without storing; an empty name is refused and the dialog stays. After it
// closes the viewer has the keys again. No input panel is asked for.
TEST_F(SmartphoneAddMarkTest, SoftKeysStoreCancelAndRefuseAnEmptyName)
{
    KVMagShow* v = OpenListed(2);
    ASSERT_TRUE(v && v->IsOpen());
    struct Case {
        const char16_t* name;
        uint32_t key;
        int stored;  // bookmarks after the key
        int open;    // the dialog after the key
    } cases[] = {{u"spring", kKeySoftLeft, 1, 0},
                 {u"", kKeySoftLeft, 1, 1},
                 {u"autumn", kKeySoftRight, 1, 0},
                 {u"summer", kKeySoftLeft, 2, 0}};
    KVMagAddMark* dialog = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.name).size() * 100 + c.key);
        if (!dialog)
            dialog = OpenAddMark(v);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetMethodButton(), nullptr);
        KVEditor::GetInstance().SetText(0, c.name);
        Drain();
        Key(c.key);
        EXPECT_FALSE(InputPanelPosted());
        EXPECT_EQ(Count(), c.stored);
        if (c.open) {
            ASSERT_EQ(v->GetAddMark(), dialog);
            EXPECT_TRUE(dialog->IsNameRequired());
            EXPECT_EQ(KVEditor::GetInstance().GetBoxCount(), 1);
        } else {
            EXPECT_EQ(v->GetAddMark(), nullptr);
            EXPECT_EQ(KVEditor::GetInstance().GetBoxCount(), 0);
            dialog = nullptr;
        }
    }
    EXPECT_EQ(Name(0), u"spring");
    EXPECT_EQ(Name(1), u"summer");
    EXPECT_EQ(AppController::Instance().GetBookmarkPage(7, 1), 2);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(v));
    Key(kKeyRight);  // the viewer turns the page again
    EXPECT_EQ(Page(v), 3);
}

// Where the Pocket PC dialog has its input-method button, the Smartphone dialog shows the
// bare panel, and a tap there opens no list and asks for no input panel; the button
// rectangles still answer taps.
TEST_F(SmartphoneAddMarkTest, NoInputMethodButtonToSeeOrTap)
{
    KVMagShow* v = OpenListed(1);
    ASSERT_TRUE(v && v->IsOpen());
    const Rect place{112, 301, 16, 16};
    const Rect beside{place.x - 20, place.y, place.w, place.h};

    KVMagAddMark::InstallBuildTable(KVMagAddMark::kPocketPc);
    KVMagAddMark* pocketPc = OpenAddMark(v);
    ASSERT_NE(pocketPc, nullptr);
    ASSERT_EQ(pocketPc->GetRect().x, 0);
    ASSERT_EQ(pocketPc->GetRect().y, 0);
    EXPECT_EQ(pocketPc->GetMethodButtonRect(), place);
    EXPECT_NE(Pixels(place, "addmark_pocketpc"), Pixels(beside));
    Drain();
    Tap(place.x + 8, place.y + 8);
    EXPECT_TRUE(pocketPc->IsMethodMenuShown());
    EXPECT_TRUE(InputPanelPosted());
    Key(kKeySoftRight);
    ASSERT_EQ(v->GetAddMark(), nullptr);

    KVMagAddMark::InstallBuildTable(*kSmartphoneBuild.addMark);
    KVMagAddMark* dialog = OpenAddMark(v);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->FindChild(KVMagAddMark::kMethodButtonId), nullptr);
    EXPECT_EQ(dialog->FindChild(KVMagAddMark::kMethodMenuId), nullptr);
    EXPECT_EQ(Pixels(place, "addmark_smartphone"), Pixels(beside));
    Drain();
    Tap(place.x + 8, place.y + 8);
    EXPECT_FALSE(dialog->IsMethodMenuShown());
    EXPECT_FALSE(InputPanelPosted());
    EXPECT_EQ(v->GetAddMark(), dialog);
    EXPECT_EQ(Pixels(place), Pixels(beside));

    // An empty name is refused by a tap on OK too; cancel closes.
    KVEditor::GetInstance().SetText(0, u"");
    Tap(dialog->GetOkRect().x + 2, dialog->GetOkRect().y + 2);
    ASSERT_EQ(v->GetAddMark(), dialog);
    EXPECT_TRUE(dialog->IsNameRequired());
    Tap(dialog->GetCancelRect().x + 2, dialog->GetCancelRect().y + 2);
    EXPECT_EQ(v->GetAddMark(), nullptr);
    EXPECT_EQ(Count(), 0);
}

}  // namespace

// Every box the viewer opens says on each of its buttons what it does: the quit question, the
// charge question, the add-bookmark dialog, the delete-bookmark list and the recommend form.
TEST_F(ViewerMenusTest, EveryViewerBoxButtonCarriesItsWholeCaption)
{
    KVMagShow* v = OpenListed(1);
    ASSERT_TRUE(v && v->IsOpen());
    ChooseEntry(v, KVMagShow::kEntryQuit);
    Key(kKeySoftLeft);
    ASSERT_TRUE(v->IsMessageShown());
    captions::ExpectCaptionsWhole(v->GetMessage(), "quit question");
    Key(kKeySoftRight);
    ASSERT_FALSE(v->IsMessageShown());

    Note(0x301F, 0x0305, 7);
    ASSERT_TRUE(v->IsMessageShown());
    captions::ExpectCaptionsWhole(v->GetMessage(), "charge question");
    Key(kKeySoftRight);  // declined: the viewer closes
    Drain();

    v = OpenListed(1);
    ASSERT_TRUE(v && v->IsOpen());
    OpenMarkMenu(v);
    Key(kKeySoftLeft);
    ASSERT_NE(v->GetAddMark(), nullptr);
    captions::ExpectCaptionsWhole(v->GetAddMark(), "add-bookmark dialog");
    Key(kKeySoftRight);
    ASSERT_EQ(v->GetAddMark(), nullptr);

    for (const char16_t* name : {u"a", u"b", u"c"})
        AddBookmark(v, name);
    OpenMarkMenu(v);
    Key(kKeySoftLeft);  // delete is chosen with three
    ASSERT_NE(v->GetDelMark(), nullptr);
    captions::ExpectCaptionsWhole(v->GetDelMark(), "delete-bookmark list");
    Key(kKeySoftRight);
    ASSERT_EQ(v->GetDelMark(), nullptr);

    v->HandleUserMsg(kNotifyRecommendClosing, 0, 0, 0);
    ASSERT_NE(v->GetCommend(), nullptr);
    captions::ExpectCaptionsWhole(v->GetCommend(), "recommend form");
    Key(kKeySoftRight);
    EXPECT_EQ(v->GetCommend(), nullptr);

    // The bookmark menu's rows: add, delete and the three names, clear of the rows' borders.
    OpenMarkMenu(v);
    ASSERT_NE(v->GetMarkMenu(), nullptr);
    captions::ExpectCaptionsWhole(v->GetMarkMenu(), "bookmark menu");
}
