// The option and form pages driven as the user and the worker would: keys, pen and typed
// boxes, the records they save, the requests they post and the worker's answers; on the
// Pocket PC and the Smartphone build.
#include "AppController.h"
#include "BottomTimer.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "HighLevel.h"
#include "HomeCommon.h"
#include "KVCommTransaction.h"
#include "KVEditor.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "MainWindow.h"
#include "PrivateSettings.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "RequestRuns.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "Settings.h"
#include "SharedByte.h"
#include "ScreenTestSetUp.h"
#include "SmartphoneBuild.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIList.h"
#include "UIMenu.h"
#include "UINotifyCodes.h"
#include "UIStatus.h"
#include "WrappedText.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/Shell.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test gets its own temporary program folder, user 4242 and a 240 by 320 screen on the Pocket
// PC build table. TearDown closes the page and restores the table, hooks and makers, so a test
// that installs the Smartphone table leaves nothing behind for the next one.
class HighLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(30);
        // Frames written for a person are drawn with the real font, so the wording can be judged.
        if (std::getenv("HIGHLEVEL_FRAMES"))
            plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
        // Pocket PC is the default table. The Smartphone tests install their own, and TearDown
        // installs this one again.
        HighLevel::InstallBuildTable(HighLevel::kPocketPc);
        // Starts the log of worker runs that Runs reads back through request_runs::Taken.
        request_runs::Record();
        // Reset comes before the screen size and user id are set, so a reset of the screen
        // singletons cannot undo them.
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
        // The private record is written under prog/4242/system, which PrivateIni reads.
        // AFailedSaveShowsNoSavedNote sets the id to 0 to take that folder away.
        DataFolders::Instance().SetUserId(4242);
        // Gives the platform a list of input methods, which the input-method menu test asserts on.
        // TearDown frees it again.
        UseShellInputMethods();
    }

    // The page is closed before the singletons are reset, so it is gone before the state it reads.
    // The transaction hook, build table and screen makers are put back so the next test starts
    // from the Pocket PC defaults.
    void TearDown() override
    {
        Close();
        Reset();
        FreeInputMethods();
        KVCommTransaction::SetTransactionHook(nullptr);
        HighLevel::InstallBuildTable(HighLevel::kPocketPc);
        ScreenFactory::SetMakers(nullptr, nullptr);
        EndScreenTest();
    }

    // Used by both SetUp and TearDown. Messages still queued are drained and dropped here, so a
    // test counts only what its own actions post.
    static void Reset()
    {
        KVCommTransaction::ResetForTests();
        ReaderShell::ResetForTests();
        ResetScreenSingletons();
        TakePosted();
        ReaderShell::Instance();  // the shell switches the screens
    }

    // Only one page is open at a time: any earlier one is closed first. The new page is kept in
    // m_page, which Key and Tap send their events to.
    HighLevel* Open(int variant)
    {
        Close();
        m_page = new HighLevel(nullptr, variant);
        PutOnRoot(m_page);
        return m_page;
    }

    void Close() { DeleteFromRoot(m_page); }

    // Drains and returns the codes posted so far. Calling it just before an action empties the
    // queue, so the next call holds only that action's messages.
    static std::vector<uint32_t> TakePosted()
    {
        bool overflow = false;
        // The drain stops after 10000 messages and raises the flag, so a chain of messages that
        // keep posting more fails the test instead of hanging it.
        std::vector<uint32_t> out = DrainQueue(10000, &overflow);
        EXPECT_FALSE(overflow) << "the queue never empties";
        return out;
    }

    // Tests expect a count of exactly 1, which catches a message that is posted twice as well as
    // one that is missing.
    static int CountPosted(const std::vector<uint32_t>& posted, uint32_t code)
    {
        return int(std::count(posted.begin(), posted.end(), code));
    }

    // The requests the worker ran, once it has run all it was given.
    static std::vector<uint32_t> Runs()
    {
        // The list keeps growing across calls until request_runs::Clear. Two sends of the same
        // form therefore show a count of 2, and a refused second send leaves the count at 1.
        return request_runs::Taken();
    }

    // Keys reach the page as key-up events, with the key code as the first argument. The page is
    // called directly, not through the router.
    void Key(uint32_t key) { m_page->HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }
    // A pen-up at screen coordinates, sent straight to the open page.
    void Tap(int32_t x, int32_t y) { m_page->HandleEvent(kEventPenUp, x, y, 0); }
    // Sets a whole box through the editor singleton, not key by key. On the recommendation form,
    // box 0 is the name and box 1 the number.
    static void Type(int box, const char16_t* text) { KVEditor::GetInstance().SetText(box, text); }
    // Help text by number. Topic rows and block labels are compared against these.
    static const char16_t* Help(int n) { return AppController::Instance().GetHelpText(n); }

    static std::vector<uint8_t> ReadFile(const std::string& path) { return ReadFileBytes(path); }
    // The main settings record, stored under the program folder's system directory.
    std::vector<uint8_t> MainIni() const { return ReadFile(m_dir.Str() + "/prog/system/mainini.dat"); }
    // The private record, stored under the folder of user 4242 that SetUp chose.
    std::vector<uint8_t> PrivateIni() const { return ReadFile(m_dir.Str() + "/prog/4242/system/privateini.dat"); }

    // With HIGHLEVEL_FRAMES set, the page as it is now is written there as a PNG.
    static void Frame(const std::string& name) { WriteScreenFrame("HIGHLEVEL_FRAMES", name); }

    // Holds the program folder for the test and is declared first, so it outlives every member
    // built after it.
    TempDir m_dir;
    // Must come before m_worker: members are built in declaration order, and the fake is built
    // with this object's address.
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};  // nothing answered here: the real worker's requests
    // Null until Open. The page is deleted from the root by Close.
    HighLevel* m_page = nullptr;
};

// ---- settings page -----------------------------------------------------------------------

TEST_F(HighLevelTest, OptionsShowTheStoredValuesInTheirRange)
{
    // Each case puts a text size and an auto-login value in the private record, and a storage
    // choice and a connection preference in the main settings. It then expects the states of the
    // four options in that order. In these cases option 3 reads 1 exactly when autoLogin is 0.
    // Storage 0 and 1 read 0, while 2 and 7 read 1. Odd preferences (1, 11) read 0, and even ones
    // (0, 2, 12) read 1.
    struct Case {
        uint8_t textSize, storage, preference;
        uint32_t autoLogin;
        uint16_t states[4];
    } cases[] = {
        {0, 1, 1, 1, {0, 0, 0, 0}},
        {1, 2, 2, 0, {1, 1, 1, 1}},
        // A text size step of 2 is large text; a storage choice not yet set is the program
        // folder; no preference, or one marked by a login (+10), keep their parity.
        {2, 0, 0, 5, {1, 0, 1, 0}},
        {0, 7, 11, 0, {0, 1, 0, 1}},
        {0, 2, 12, 1, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        // Reports the case's index when an expectation fails.
        SCOPED_TRACE(int(&c - cases));
        PrivateSettings* priv = DataFolders::Instance().GetPrivateSettings();
        priv->textSize = c.textSize;
        priv->autoLogin = c.autoLogin;
        Settings& settings = AppController::Instance().GetSettings();
        // Stored as the screens store them: the worker may be saving the record meanwhile.
        StoreShared(settings.storageChoice, c.storage);
        StoreShared(settings.connectionPreference, c.preference);
        // A fresh page is opened after the values are stored, so its options are built from this
        // case's values.
        HighLevel* page = Open(HighLevel::kSettings);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(page->GetOption(i)->GetState(), c.states[i]) << "option " << i;
    }
}

TEST_F(HighLevelTest, SavingWritesBothRecordsAndShowsTheSavedNote)
{
    // Each case gives the option states to reach by keys and the bytes the save must then write.
    struct Case {
        uint16_t states[4];
        uint8_t textSize, storage, preference;
        uint32_t autoLogin;
    } cases[] = {
        {{1, 1, 1, 1}, 1, 2, 2, 0},
        {{0, 0, 0, 0}, 0, 1, 1, 1},
    };
    // The starting values are text size 0, auto-login 1, storage 1 and preference 1. By the
    // mapping above, all four options start at 0, so the first case toggles all four and the
    // second toggles them back.
    PrivateSettings* priv = DataFolders::Instance().GetPrivateSettings();
    priv->textSize = 0;
    priv->autoLogin = 1;
    Settings& settings = AppController::Instance().GetSettings();
    settings.storageChoice = 1;
    settings.connectionPreference = 1;
    HighLevel* page = Open(HighLevel::kSettings);
    Frame("settings-open");
    // Both cases run on the same page. The second depends on the save having put focus back on
    // option 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states[0]);
        // By keys: Enter toggles the focused option, Down moves to the next one.
        for (int i = 0; i < 4; ++i) {
            // On the first pass, focus is on option 0 because the page has just opened. On the
            // second pass it is there because saving moved it back.
            ASSERT_TRUE(page->GetOption(i)->IsFocused());
            // Enter is pressed only where the state differs, so each option is toggled at most
            // once per case.
            if (page->GetOption(i)->GetState() != c.states[i])
                Key(kKeyEnter);
            EXPECT_EQ(page->GetOption(i)->GetState(), c.states[i]);
            // There is no Down after the last option, because Down there wraps focus to the first
            // one.
            if (i < 3)
                Key(kKeyDown);
        }
        EXPECT_EQ(page->GetChangedFlag(), 1u);
        EXPECT_TRUE(page->GetLeftSoft()->IsVisible());
        Key(kKeySoftLeft);
        const std::vector<uint8_t> main = MainIni();
        const std::vector<uint8_t> own = PrivateIni();
        // Both records are written whole, at their full sizes.
        ASSERT_EQ(main.size(), Settings::kSize);
        ASSERT_EQ(own.size(), PrivateSettings::kSize);
        EXPECT_EQ(own[1], c.textSize);
        // The auto-login value is a little-endian 32-bit number in bytes 28 to 31 of the private
        // record. A value of 1 reads as bytes 01 00 00 00.
        EXPECT_EQ(uint32_t(own[28] | own[29] << 8 | own[30] << 16 | uint32_t(own[31]) << 24), c.autoLogin);
        // With all states at 1, the test expects storage 2, preference 2, text size 1 and
        // auto-login 0. With all states at 0, it expects 1, 1, 0 and 1.
        EXPECT_EQ(main[47], c.storage);
        EXPECT_EQ(main[52], c.preference);
        // The access point id follows the saved preference, read back as a signed byte.
        EXPECT_EQ(AppController::Instance().GetAccessPointId(), int8_t(c.preference));
        ASSERT_NE(page->GetSavedNote(), nullptr);
        EXPECT_TRUE(page->GetSavedNote()->IsVisible());
        EXPECT_GT(RedIn(Rect{96, 260, 100, 20}), 0) << "tip 7 is drawn in red";
        // After a save the page counts as unchanged, so the save key and its label are hidden
        // until something changes again.
        EXPECT_EQ(page->GetChangedFlag(), 0u);
        EXPECT_FALSE(page->GetLeftSoft()->IsVisible());
        EXPECT_FALSE(page->GetLeftLabel()->IsVisible());
        EXPECT_TRUE(page->GetOption(0)->IsFocused());
    }
    Frame("settings-saved");
    // A change brings the save button back.
    Key(kKeyEnter);
    EXPECT_TRUE(page->GetLeftSoft()->IsVisible());
    EXPECT_EQ(page->GetChangedFlag(), 1u);
}

TEST_F(HighLevelTest, AFailedSaveShowsNoSavedNote)
{
    // With user 0 the save fails, and the page must stay in its unsaved state so the user can try
    // again.
    DataFolders::Instance().SetUserId(0);  // no user folder: the private record cannot be written
    HighLevel* page = Open(HighLevel::kSettings);
    // Toggles option 0 so there is a change to save.
    Key(kKeyEnter);
    Key(kKeySoftLeft);
    EXPECT_EQ(page->GetSavedNote(), nullptr);
    EXPECT_TRUE(page->GetLeftSoft()->IsVisible());
    EXPECT_EQ(page->GetChangedFlag(), 1u);
}

// At either end, a key does not move focus itself: it posts a message to the page's router
// handler. The test hands that message to the page by hand and checks where focus lands.
TEST_F(HighLevelTest, FocusWrapsBetweenFirstAndLastOption)
{
    HighLevel* page = Open(HighLevel::kSettings);
    // Drops whatever was posted while the page opened, so the counts below hold only the key's
    // message.
    TakePosted();
    Key(kKeyUp);
    EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFocusLast), 1);
    // The router's handler is the page, so the posted message is meant for it.
    EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(page));
    page->HandleSysMsg(screenmsg::kFocusLast, 0, 0, 0);
    EXPECT_TRUE(page->GetOption(3)->IsFocused());
    Key(kKeyDown);
    EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFocusFirst), 1);
    page->HandleSysMsg(screenmsg::kFocusFirst, 0, 0, 0);
    EXPECT_TRUE(page->GetOption(0)->IsFocused());
}

// For every variant, both the right soft key and a click notification for the right soft button
// post exactly one back message. The recommendation form's boxes are empty here, so the key goes
// back instead of erasing.
TEST_F(HighLevelTest, BackPostsTheBackMessage)
{
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        Open(variant);
        TakePosted();
        Key(kKeySoftRight);
        EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFormBack), 1);
        m_page->HandleUserMsg(kNotifyButtonClicked, HighLevel::kRightSoftId, 0, 0);
        EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFormBack), 1);
    }
}

// ---- help pages ---------------------------------------------------------------------------

TEST_F(HighLevelTest, EachTopicShowsItsTextBlocks)
{
    // Opening the help page selects topic row 0.
    HighLevel* page = Open(HighLevel::kHelp);
    UIList* topics = page->GetTopicList();
    ASSERT_NE(topics, nullptr);
    // List row i shows help text rows[i], so row 0 shows text 2 and row 1 shows text 0.
    const int rows[6] = {2, 0, 1, 3, 4, 5};
    ASSERT_EQ(topics->GetItemCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::u16string(topics->GetItemText(i)), std::u16string(Help(rows[i])));
    EXPECT_EQ(page->GetShownGroup(), HighLevel::kGroupC);
    Frame("help-topic0");

    // Per topic row: its group, the help texts it shows and where the first one stands.
    struct Topic {
        // Only the x and y of the first rectangle are compared. Row 0's blocks start at x 64, and
        // every other row's at 68.
        int group;
        std::vector<int> texts;
        Rect first;
    } table[6] = {
        {HighLevel::kGroupC, {10, 11, 12, 13, 16, 17, 18}, {64, 16, 170, 17}},
        {HighLevel::kGroupA, {6}, {68, 16, 162, 126}},
        {HighLevel::kGroupB, {7, 8, 9}, {68, 16, 162, 54}},
        {HighLevel::kGroupE, {19, 20, 21}, {68, 16, 162, 16}},
        {HighLevel::kGroupF, {22, 23}, {68, 16, 162, 96}},
        {HighLevel::kGroupG, {24}, {68, 16, 162, 80}},
    };
    // Down walks the list; each move shows the group of the new row.
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        // Row 0 is already selected on open, so Down is pressed only from row 1 on.
        if (row > 0)
            Key(kKeyDown);
        ASSERT_EQ(topics->GetSelection(), row);
        EXPECT_EQ(page->GetShownGroup(), table[row].group);
        std::vector<int> shown;
        // Visible blocks are gathered in index order, and that order is matched against the row's
        // list of texts.
        for (int b = 0; b < HighLevel::kBlocks; ++b)
            if (page->GetBlock(b)->IsVisible())
                shown.push_back(b);
        ASSERT_EQ(shown.size(), table[row].texts.size());
        for (size_t k = 0; k < shown.size(); ++k) {
            UIStatus* block = page->GetBlock(shown[k]);
            EXPECT_EQ(block->GetLabel(0), Help(table[row].texts[k]));
        }
        // The first visible block by index. Its top 14 pixel rows must contain ink.
        const Rect first = page->GetBlock(shown[0])->GetRect();
        EXPECT_EQ(first.x, table[row].first.x);
        EXPECT_EQ(first.y, table[row].first.y);
        EXPECT_GT(InkIn(Rect{first.x, first.y, first.w, 14}), 0) << "the block's text is drawn";
        Frame("help-topic" + std::to_string(row));
    }
    // A tap (or Enter) shows the notified row's group; the list wraps from the last row.
    page->HandleUserMsg(kNotifyListTapped, HighLevel::kTopicListId, 2, 0);
    EXPECT_EQ(page->GetShownGroup(), HighLevel::kGroupB);
    Key(kKeyDown);
    EXPECT_EQ(page->GetShownGroup(), HighLevel::kGroupC);
}

// A topic's blocks read as one text: each block's text reaches down to within a line of the
// block below it, so no topic shows a run of empty lines in its middle.
TEST_F(HighLevelTest, TopicsBlocksFollowEachOtherWithoutEmptyLines)
{
    HighLevel* page = Open(HighLevel::kHelp);
    // A scratch image used only to measure text. Nothing is drawn on the screen with it.
    KVScreenImage measure(240, 320);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        if (row > 0)
            Key(kKeyDown);
        std::vector<UIStatus*> shown;
        for (int b = 0; b < HighLevel::kBlocks; ++b)
            if (page->GetBlock(b)->IsVisible())
                shown.push_back(page->GetBlock(b));
        std::sort(shown.begin(), shown.end(),
                  [](UIStatus* a, UIStatus* b) { return a->GetRect().y < b->GetRect().y; });
        // Blocks are compared in screen order, top to bottom, after the sort above.
        for (size_t k = 0; k + 1 < shown.size(); ++k) {
            const Rect box = shown[k]->GetRect();
            const TextStyle style{12, 0, 17, 17, 17, 0};  // the blocks' label style
            const int32_t line = KVScreenImage::FontFor(style).height;
            const int32_t pitch = line + 2 * style.size / 5;  // the blocks' default spacing
            // The label is laid out in a box of the block's own width and height at the origin.
            // end.y plus one line height is then taken as the bottom of its last line. With a line
            // of 15, for example, pitch is 15 + 24 / 5 = 19, so a gap of 38 or more fails.
            const LayoutPoint end = MeasureWrappedText(nullptr, &measure, Rect{0, 0, box.w, box.h}, &style, 0,
                                                       shown[k]->GetLabel(0), nullptr, 0, 0, -1, 0, 0, nullptr);
            const int32_t below = box.y + end.y + line;  // under the block's last line
            EXPECT_LT(shown[k + 1]->GetRect().y - below, 2 * pitch)
                << "empty lines under \"" << home::Utf8(shown[k]->GetLabel(0)) << "\"";
        }
    }
}

// Topic 0 spans two groups: scroll position 2 shows group D and position 1 shows group C again.
TEST_F(HighLevelTest, TopicZeroTurnsToItsSecondPageByScrollPosition)
{
    HighLevel* page = Open(HighLevel::kHelp);
    page->HandleUserMsg(kNotifyScrollPosition, HighLevel::kTopicListId, 2, 0);
    EXPECT_EQ(page->GetShownGroup(), HighLevel::kGroupD);
    page->HandleUserMsg(kNotifyScrollPosition, HighLevel::kTopicListId, 1, 0);
    EXPECT_EQ(page->GetShownGroup(), HighLevel::kGroupC);
}

// ---- recommendation form ---------------------------------------------------------------------

TEST_F(HighLevelTest, ValidFormSendsTheRecommendationAndShowsTheAnswer)
{
    // The form opens with two editor boxes, with focus on the name box.
    HighLevel* page = Open(HighLevel::kRecommend);
    EXPECT_EQ(KVEditor::GetInstance().GetBoxCount(), 2);
    EXPECT_EQ(KVEditor::GetInstance().GetFocusIndex(), 0);
    Frame("recommend-open");
    Type(0, u"李明");
    Type(1, u"13800138000");
    Key(kKeySoftLeft);
    // While the request is out, the page shows tip 33 and keeps its sent flag at 1.
    EXPECT_EQ(page->GetSentFlag(), 1u);
    EXPECT_EQ(page->GetMessageTip(), 33);
    EXPECT_EQ(KVEditor::GetInstance().GetBoxCount(), 0) << "both boxes are hidden while it goes";
    // Waits for the worker and checks that exactly one recommendation request ran.
    const std::vector<uint32_t> runs = Runs();
    EXPECT_EQ(std::count(runs.begin(), runs.end(), request::kRecommend), 1);
    Frame("recommend-sending");

    // A second send while the first is under way posts nothing.
    Key(kKeySoftLeft);
    // The refused second send shows tip 98 instead of posting again.
    EXPECT_EQ(page->GetMessageTip(), 98);
    const std::vector<uint32_t> again = Runs();
    EXPECT_EQ(std::count(again.begin(), again.end(), request::kRecommend), 1);

    // The worker's answer brings the boxes back with focus on the name and shows tip 92.
    page->HandleSysMsg(notify::kRecommendSent, 0, 0, 0);
    EXPECT_EQ(page->GetMessageTip(), 92);
    EXPECT_EQ(page->GetSentFlag(), 0u);
    EXPECT_EQ(KVEditor::GetInstance().GetBoxCount(), 2);
    EXPECT_EQ(KVEditor::GetInstance().GetFocusIndex(), 0);
    EXPECT_GT(RedIn(Rect{80, 200, 150, 16}), 0) << "the message is drawn";
    Frame("recommend-sent");
}

TEST_F(HighLevelTest, InvalidInputIsAnsweredWithoutARequest)
{
    // The cases show the rules. A name of up to 10 characters, or an empty one, is accepted, and
    // 11 characters give tip 94. The number must be exactly 11 ASCII digits: 10 or 12 digits, a
    // letter or a full-width digit give tip 93. When both are wrong, the name's tip 94 wins.
    struct Case {
        const char16_t* name;
        const char16_t* number;
        int tip;  // 0: accepted
    } cases[] = {
        {u"一二三四五六七八九十", u"13800138000", 0},
        {u"", u"13800138000", 0},
        {u"一二三四五六七八九十甲", u"13800138000", 94},
        {u"一二三四五六七八九十甲", u"1380013800", 94},  // the name is checked first
        {u"Li", u"1380013800", 93},
        {u"Li", u"138001380001", 93},
        {u"Li", u"1380013800x", 93},
        {u"Li", u"1380013800１", 93},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        HighLevel* page = Open(HighLevel::kRecommend);
        // Runs waits for anything the previous page left with the worker, and Clear then empties
        // the log, so only this case's request is counted.
        Runs();
        request_runs::Clear();
        Type(0, c.name);
        Type(1, c.number);
        // The left soft button's click notification, which takes the same path as the key.
        page->HandleUserMsg(kNotifyButtonClicked, HighLevel::kLeftSoftId, 0, 0);
        const std::vector<uint32_t> runs = Runs();
        if (c.tip) {
            EXPECT_EQ(page->GetMessageTip(), c.tip);
            EXPECT_EQ(page->GetSentFlag(), 0u);
            // A rejected form sends nothing to the worker.
            EXPECT_TRUE(runs.empty());
            if (c.tip == 94)
                Frame("recommend-tip94");
            else if (c.tip == 93 && &c == &cases[4])
                Frame("recommend-tip93");
        } else {
            // Accepted input shows the sending tip and runs one request.
            EXPECT_EQ(page->GetMessageTip(), 33);
            EXPECT_EQ(std::count(runs.begin(), runs.end(), request::kRecommend), 1);
        }
    }
}

TEST_F(HighLevelTest, AFailedSendCanBeTriedAgainAsTyped)
{
    HighLevel* page = Open(HighLevel::kRecommend);
    Type(0, u"Li");
    Type(1, u"13800138000");
    Key(kKeySoftLeft);
    // The worker's error comes once it has run the request, as it does in the reader: a
    // retry posted while the first still waits in the queue would be merged with it.
    const std::vector<uint32_t> first = Runs();
    // The count must already be 1 here, so the retry below shows as a second run and not as a
    // merged one.
    ASSERT_EQ(std::count(first.begin(), first.end(), request::kRecommend), 1);
    // Another request's error is not this form's.
    page->HandleSysMsg(notify::kError, 3, request::kAccountData, 0);
    // An error for another request leaves the form waiting, with its sent flag still 1.
    EXPECT_EQ(page->GetSentFlag(), 1u);
    // Only an error naming the recommendation request ends the wait with tip 97.
    page->HandleSysMsg(notify::kError, 3, request::kRecommend, 0);
    EXPECT_EQ(page->GetMessageTip(), 97);
    EXPECT_EQ(page->GetSentFlag(), 0u);
    // Both boxes keep what was typed, so the left soft key can resend it unchanged.
    EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"Li");
    EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(1)), u"13800138000");
    Frame("recommend-failed");
    Key(kKeySoftLeft);
    EXPECT_EQ(page->GetSentFlag(), 1u);
    const std::vector<uint32_t> runs = Runs();
    // The log is cumulative, so the first send and the retry give 2.
    EXPECT_EQ(std::count(runs.begin(), runs.end(), request::kRecommend), 2);
}

// Down and Up move focus between the two boxes. The right soft key first empties the focused box
// and only goes back once that box is empty.
TEST_F(HighLevelTest, KeysMoveBetweenBoxesAndTheRightSoftKeyErasesFirst)
{
    Open(HighLevel::kRecommend);
    KVEditor& editor = KVEditor::GetInstance();
    Key(kKeyDown);
    EXPECT_EQ(editor.GetFocusIndex(), 1);
    Key(kKeyUp);
    EXPECT_EQ(editor.GetFocusIndex(), 0);
    Type(0, u"Li");
    TakePosted();
    // The name box holds text, so this press erases it and posts no back message.
    Key(kKeySoftRight);
    EXPECT_EQ(std::u16string(editor.GetText(0)), u"");
    EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFormBack), 0);
    Key(kKeySoftRight);
    EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFormBack), 1);
}

// Erasing a box with the right soft key takes down the complaint about its text, and only
// that one: the other box's complaint still stands.
TEST_F(HighLevelTest, ErasingABoxTakesDownTheComplaintAboutIt)
{
    // Case 0 erases the bad number, and its tip 93 goes. Case 1 erases the over-long name, and tip
    // 94 goes. Case 2 erases the name while the number is still wrong, so tip 93 stays.
    struct Case {
        const char16_t* name;
        const char16_t* number;
        int complaint;
        int erased;  // the box emptied
        int after;
    } cases[] = {{u"Li", u"1380013800", 93, 1, 0},
                 {u"一二三四五六七八九十甲", u"13800138000", 94, 0, 0},
                 {u"Li", u"1380013800", 93, 0, 93}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        HighLevel* page = Open(HighLevel::kRecommend);
        Type(0, c.name);
        Type(1, c.number);
        // Sending first makes the form show its complaint about the typed text.
        Key(kKeySoftLeft);
        ASSERT_EQ(page->GetMessageTip(), c.complaint);
        // Down to the number box, Up to the name box, as a person moves.
        Key(c.erased == 1 ? kKeyDown : kKeyUp);
        Key(kKeySoftRight);
        EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(c.erased)), u"");
        EXPECT_EQ(page->GetMessageTip(), c.after);
        if (&c == &cases[0])
            Frame("recommend-erased");
    }
}

TEST_F(HighLevelTest, TheInputMethodMenuOpensClosesAndChooses)
{
    // The list comes from SetUp's UseShellInputMethods.
    ASSERT_NE(GetInputMethodList(), nullptr) << "the platform offers input methods";
    HighLevel* page = Open(HighLevel::kRecommend);
    ASSERT_NE(page->GetInputButton(), nullptr);
    UIMenu* menu = page->GetInputMenu();
    const Rect button = page->GetInputButton()->GetRect();
    // The Pocket PC form puts the button at 112, 301. Taps land 4 pixels inside it.
    EXPECT_EQ(button.x, 112);
    EXPECT_EQ(button.y, 301);
    EXPECT_FALSE(menu->IsVisible());
    TakePosted();
    // Opening the menu posts one input-panel message.
    Tap(button.x + 4, button.y + 4);
    EXPECT_EQ(page->GetMenuOpen(), 1);
    EXPECT_TRUE(menu->IsVisible());
    std::vector<uint32_t> posted = TakePosted();
    EXPECT_EQ(CountPosted(posted, kMsgInputPanel), 1);
    Frame("recommend-input-menu");
    // A tap outside the menu closes it and posts a second input-panel message.
    Tap(20, 20);  // elsewhere
    EXPECT_EQ(page->GetMenuOpen(), 0);
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_EQ(CountPosted(TakePosted(), kMsgInputPanel), 1);

    const int last = int(menu->GetItemCount()) - 1;
    // Reopens the menu, then chooses its last item, which becomes the shell's current input method
    // and closes the menu.
    Tap(button.x + 4, button.y + 4);
    page->HandleUserMsg(kNotifyMenuChosen, HighLevel::kInputMenuCommand, uint32_t(last), 0);
    EXPECT_EQ(plat::Shell::Instance().CurrentInputMethod(), last);
    EXPECT_EQ(page->GetMenuOpen(), 0);
}

// ---- Smartphone build ---------------------------------------------------------------------

TEST_F(HighLevelTest, SmartphonePagesHaveNoInputMethodsAndAClockOnEveryPage)
{
    // The Smartphone table has no input-method button or menu. Instead, every variant gets a
    // disabled clock strip at y 299.
    HighLevel::InstallBuildTable(*kSmartphoneBuild.options);
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        HighLevel* page = Open(variant);
        EXPECT_EQ(page->GetInputButton(), nullptr);
        EXPECT_EQ(page->GetInputMenu(), nullptr);
        ASSERT_NE(page->GetClockStrip(), nullptr);
        EXPECT_EQ(page->GetClockStrip()->GetRect().y, 299);
        EXPECT_FALSE(page->GetClockStrip()->IsEnabled());
        // Hour first, then minute: 10 and 7 show as 10:07, with the minute padded to two digits.
        page->OnClockTick(10, 7);
        EXPECT_EQ(std::u16string(page->GetClockStrip()->GetText()), u"10:07");
        TakePosted();
        Tap(116, 305);  // where the Pocket PC form has its input-method button
        // No input panel is asked for on this build, even where the Pocket PC button would be.
        EXPECT_EQ(CountPosted(TakePosted(), kMsgInputPanel), 0);
        EXPECT_EQ(page->GetMenuOpen(), 0);
        Frame("sp-variant" + std::to_string(variant));
    }
}

TEST_F(HighLevelTest, SmartphoneSettingsAndFormByKeysAlone)
{
    // TearDown installs the Pocket PC table again after this test.
    HighLevel::InstallBuildTable(*kSmartphoneBuild.options);
    HighLevel* page = Open(HighLevel::kSettings);
    // Down moves to option 1, the storage place, and Enter toggles it.
    Key(kKeyDown);
    Key(kKeyEnter);  // the storage place
    Key(kKeySoftLeft);
    ASSERT_EQ(MainIni().size(), Settings::kSize);
    // The saved storage byte is the option's state plus one: 1 for state 0, 2 for state 1.
    EXPECT_EQ(MainIni()[47], page->GetOption(1)->GetState() + 1);
    EXPECT_TRUE(page->GetSavedNote() && page->GetSavedNote()->IsVisible());
    Frame("sp-settings-saved");

    // Open closes the settings page before building the form.
    page = Open(HighLevel::kRecommend);
    Type(0, u"Li");
    Key(kKeyDown);
    EXPECT_EQ(KVEditor::GetInstance().GetFocusIndex(), 1);
    Type(1, u"13900139000");
    Key(kKeySoftLeft);
    EXPECT_EQ(page->GetMessageTip(), 33);
    const std::vector<uint32_t> runs = Runs();
    EXPECT_EQ(std::count(runs.begin(), runs.end(), request::kRecommend), 1);
    page->HandleSysMsg(notify::kRecommendSent, 0, 0, 0);
    EXPECT_EQ(page->GetMessageTip(), 92);
    Frame("sp-recommend-sent");
    TakePosted();
    Key(kKeySoftRight);
    EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFormBack), 1);
}

// ---- through the screen manager -------------------------------------------------------------

TEST_F(HighLevelTest, MainMenuOpensEachPageAndBackReturnsHome)
{
    // The screen manager builds the pages here, not Open. The main screen must exist before its
    // menu can be used.
    InstallScreens();
    HighLevel::InstallBuildTable(*kSmartphoneBuild.options);
    AppController::Instance().ShowMainScreen(nullptr, 0, 0, 0);
    KVMain* main = KVMain::GetInstance();
    ASSERT_NE(main, nullptr);
    // Indexed by menu item, where 1 is the form, 2 help and 3 settings. Index 0 is never used.
    const int variants[4] = {-1, HighLevel::kRecommend, HighLevel::kHelp, HighLevel::kSettings};
    for (uint32_t item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        // Each pass chooses one menu item, and the manager must show that variant as the focused
        // form.
        main->HandleUserMsg(kNotifyMenuChosen, 7022, item, 0);
        EXPECT_EQ(main->GetScreenState(), KVMain::kForm);
        auto* page = static_cast<HighLevel*>(UIBoard::GetRoot()->FindChild(HighLevel::kBoardId));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetVariant(), variants[item]);
        EXPECT_EQ(UIBoard::GetRoot()->GetFocusedChild(), page);
        // The tick message carries minute then hour: 42 and 11 show as 11:42.
        main->DispatchTick(kMsgClockTick, 42, 11, 0);
        EXPECT_EQ(std::u16string(page->GetClockStrip()->GetText()), u"11:42");
        TakePosted();
        page->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
        EXPECT_EQ(CountPosted(TakePosted(), screenmsg::kFormBack), 1);
        // The back message is handled by the main screen, not the page. The main screen goes home
        // and removes the page from the root, so the next item builds a new one.
        SysMSGInterface* handler = EventRouter::Instance().GetHandler();
        ASSERT_EQ(handler, static_cast<SysMSGInterface*>(main));
        handler->HandleSysMsg(screenmsg::kFormBack, 0, 0, 0);
        EXPECT_EQ(main->GetScreenState(), KVMain::kHome);
        EXPECT_EQ(UIBoard::GetRoot()->FindChild(HighLevel::kBoardId), nullptr);
    }
}

}  // namespace

// The recommendation goes to the worker the screens were given.
TEST_F(HighLevelTest, RecommendationGoesToTheWorkerTheScreensWereGiven)
{
    Open(HighLevel::kRecommend);
    // A second fake worker, made after the form is open and given no real worker.
    FakeWorker alone;
    Type(0, u"李明");
    Type(1, u"13800138000");
    Key(kKeySoftLeft);
    // The test expects this worker to have seen exactly one recommendation request.
    EXPECT_TRUE(alone.Saw("RequestRecommend", 1));
}
