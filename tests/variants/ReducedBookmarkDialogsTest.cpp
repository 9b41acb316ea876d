// The reduced reader's bookmark dialogs and menu on its 176 x 220 screen, with the tables
// its start installs: the soft-key buttons at the foot, adding with an empty name refused,
// the delete list's second button, and the bookmark menu starting higher when it is long.
#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVEditor.h"
#include "KVMagAddMark.h"
#include "KVMagDelMark.h"
#include "KVMagDialog.h"
#include "KVMagMarkMenu.h"
#include "KVMagShow.h"
#include "KVScreenImage.h"
#include "LoadListRecord.h"
#include "LockedPtrList.h"
#include "QueueDrain.h"
#include "ReducedBuild.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "UICheckBox.h"
#include "UIDYMessageBox.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "UIUserMsgHandle.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"

#include "CaptionRows.h"
#include "ReducedLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t kMagazine = 7;

// The dialogs' owner: the notifications they send.
struct Owner : UIUserMsgHandle {
    int HandleUserMsg(uint32_t code, uint32_t, uint32_t a, uint32_t) override
    {
        notes.push_back({code, a});
        return 1;
    }
    struct Note {
        uint32_t code, a;
    };
    std::vector<Note> notes;
};

class ReducedBookmarkDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_dir.Str() + "/prog");
        fs::copy(QUILLORA_ICON_DATA_DIR, m_dir.Str() + "/prog/icon", fs::copy_options::recursive);
        plat::SetProgramFolder(m_dir.Str() + "/prog");
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        AppController::ResetForTests();
        UIBoard::ResetRootForTests();
        KVEditor::ResetForTests();
        KVScreenImage::ResetForTests();
        EventRouter::ResetForTests();
        DataFolders::ResetForTests();
        AppController::Instance().SetScreenSize(176, 220);
        AppController::Instance().LoadControlSkin();
        InstallReaderBuild(kReducedBuild);
        m_record.magazineId = kMagazine;
        EventRouter::Instance().GetList(EventRouter::kListDownloads)->Append(&m_record);
    }

    void TearDown() override
    {
        for (LockedPtrList* list = EventRouter::Instance().GetList(EventRouter::kListDownloads); list->GetCount();)
            list->Detach(0);  // the record is the fixture's own
        InstallReaderBuild(ReaderBuild{});
        EventRouter::ResetForTests();
        UIBoard::ResetRootForTests();
        KVEditor::ResetForTests();
        KVScreenImage::ResetForTests();
        AppController::ResetForTests();
        DataFolders::ResetForTests();
        DrainQueue();
        plat::SetProgramFolder("");
    }

    static int Count() { return AppController::Instance().GetBookmarkCount(kMagazine); }
    static void Add(int n)
    {
        for (int i = 0; i < n; ++i)
            AppController::Instance().AddBookmark(kMagazine, u"mark", uint16_t(i));
    }
    static void Key(KVMagDialog* d, uint32_t key) { d->HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }
    static void Tap(KVMagDialog* d, const Rect& r)
    {
        d->HandleEvent(kEventPenDown, r.x + 2, r.y + 2, 0);
        d->HandleEvent(kEventPenUp, r.x + 2, r.y + 2, 0);
    }

    TempDir m_dir;
    LoadListRecord m_record;
    Owner m_owner;
};

// The add dialog: its picture above the two soft-key buttons, no input-method chooser; OK
// with an empty name keeps it open and stores nothing, with a name it stores the page.
TEST_F(ReducedBookmarkDialogsTest, AddingByTheSoftKeysNeedsAName)
{
    KVMagAddMark add(kMagazine, 4, u"4p");
    EXPECT_EQ(add.GetOkRect(), (Rect{1, 207, 36, 13}));
    EXPECT_EQ(add.GetCancelRect(), (Rect{138, 207, 36, 13}));
    // Both captions stand whole under the content frame's line, which is painted after them.
    UIBoard::GetRoot()->AddChild(0, 0, &add, 0, 0);
    UIBoard::GetRoot()->RedrawAll();
    const std::vector<CaptionRows> rows = ScreenCaptionRows();
    EXPECT_EQ(rows.size(), 2u);
    for (const CaptionRows& c : rows) {
        EXPECT_GT(c.top, reduced::kFrameLineY);
        EXPECT_LT(c.bottom, 220);
    }
    UIBoard::GetRoot()->RemoveChild(&add, 0, 0);
    EXPECT_EQ(add.GetMethodButton(), nullptr);
    EXPECT_EQ(add.GetChild(0)->GetRect(), (Rect{0, 0, 176, 208}));
    // Keys the dialog has no use for are left to the viewer.
    EXPECT_EQ(add.HandleEvent(kEventKeyUp, int32_t(kKeyUp), 0, 0), 0);

    KVEditor::GetInstance().SetText(0, u"");
    Key(&add, kKeySoftLeft);
    EXPECT_FALSE(add.IsClosed());
    EXPECT_TRUE(add.IsNameRequired());
    EXPECT_EQ(Count(), 0);

    KVEditor::GetInstance().SetText(0, u"chapter");
    Tap(&add, add.GetOkRect());
    EXPECT_TRUE(add.IsClosed());
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(AppController::Instance().GetBookmarkPage(kMagazine, 0), 4);
}

// The delete list: the left soft key deletes the checked rows; a tap on its second button
// tells the owner to close it (0x5003, 1) and leaves the bookmarks alone.
TEST_F(ReducedBookmarkDialogsTest, TheDeleteListsSecondButtonClosesWithoutTouchingBookmarks)
{
    Add(3);
    {
        KVMagDelMark del(kMagazine);
        del.SetListener(&m_owner);
        EXPECT_EQ(del.GetCancelRect(), reduced::kMarkCancel);
        del.GetList()->SetItemChecked(0, 1);
        Tap(&del, del.GetCancelRect());
        ASSERT_EQ(m_owner.notes.size(), 1u);
        EXPECT_EQ(m_owner.notes[0].code, kNotifyMarkDialogClosing);
        EXPECT_EQ(m_owner.notes[0].a, 1u);
        EXPECT_EQ(Count(), 3);
    }
    KVMagDelMark del(kMagazine);
    // The list stays inside the small screen's frame.
    const Rect list = del.GetList()->GetRect();
    EXPECT_LE(list.x + list.w, 176 - 4);
    Key(&del, kKeyDown);  // the list takes the arrows and Enter
    Key(&del, kKeyEnter);
    Key(&del, kKeySoftLeft);
    EXPECT_TRUE(del.IsClosed());
    EXPECT_EQ(Count(), 2);
}

// With 5 entries (three bookmarks) the menu starts 3 rows down, with 4 entries 4 rows, with
// 2 or 3 entries 5 rows; a tap is read against the row the entries start at.
TEST_F(ReducedBookmarkDialogsTest, TheBookmarkMenuStartsHigherTheLongerItIs)
{
    struct Case {
        int bookmarks, firstRow;
    } cases[] = {{3, 3}, {2, 4}, {1, 5}, {0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookmarks);
        AppController::Instance().ClearBookmarks(kMagazine);
        Add(c.bookmarks);
        KVMagMarkMenu menu(kMagazine);
        EXPECT_EQ(menu.GetFirstRow(), c.firstRow);
        const int32_t row = AppController::Instance().GetLayoutTable().GetMetric(1);
        const int32_t metric2 = AppController::Instance().GetLayoutTable().GetMetric(2);
        EXPECT_EQ(menu.GetRect().h, metric2 + (c.firstRow + 2 + c.bookmarks) * row);
    }
    // The Pocket PC table keeps five rows for every length.
    KVMagMarkMenu::InstallBuildTable(KVMagMarkMenu::kFullScreen);
    KVMagMarkMenu full(kMagazine);
    EXPECT_EQ(full.GetFirstRow(), KVMagMarkMenu::kFirstRow);
}

}  // namespace
