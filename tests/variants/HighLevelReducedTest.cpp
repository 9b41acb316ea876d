// The reduced build's option pages on its 176 x 220 screen, driven by keys and soft keys:
// the topic list, the three settings saved into both records, the account lines and the
// explanation page.
#include "UIDYMessageBox.h"
#include "FakeWorker.h"
#include "TransactionRequests.h"
#include "UIMessage.h"
#include "AccountStatus.h"
#include "AppController.h"
#include "BottomTimer.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HighLevelReduced.h"
#include "KVCommTransaction.h"
#include "KVScreenImage.h"
#include "PrivateSettings.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ReducedBuild.h"
#include "ReducedGeometry.h"
#include "Settings.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIList.h"
#include "UIStatus.h"
#include "platform/ImageCodec.h"
#include "platform/TextRenderer.h"

#include "../screens/RequestRuns.h"
#include "../screens/ScreenTestSetUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::u16string U(const char16_t* text)
{
    // A null text becomes an empty string, so expectations can compare UI and tip texts that may
    // be missing.
    return text ? std::u16string(text) : std::u16string();
}

class HighLevelReducedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(30);
        // FreeType is switched on only when frames are being written; the assertions do not depend
        // on it.
        if (std::getenv("OPTIONS176_FRAMES"))
            plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
        // Starts recording taken requests, which Runs counts later.
        request_runs::Record();
        Reset();
        InstallReaderBuild(kReducedBuild);
        AppController::Instance().SetScreenSize(176, 220);
        // User 4242 is the folder that PrivateIni reads from, and a nonzero user lets the private
        // record be saved.
        DataFolders::Instance().SetUserId(4242);
    }

    void TearDown() override
    {
        // The page is closed before Reset, so the singletons are cleared with no page left on the
        // root.
        Close();
        Reset();
        InstallReaderBuild(ReaderBuild{});
        KVCommTransaction::SetTransactionHook(nullptr);
        EndScreenTest();
    }

    static void Reset()
    {
        // Draining the queue and recreating the shell after the reset keeps messages and state
        // from one test out of the next.
        KVCommTransaction::ResetForTests();
        ReaderShell::ResetForTests();
        ResetScreenSingletons();
        DrainQueue();
        ReaderShell::Instance();
    }

    // As the screen manager opens it: through the installed maker.
    HighLevelReduced* Open()
    {
        // Closing first keeps a single page on the root. The page is made through HighLevel::Make,
        // so it is whatever the installed reduced build provides, and the dynamic_cast yields null
        // if it is another kind.
        Close();
        HighLevel* made = HighLevel::Make(nullptr, 0);
        m_page = dynamic_cast<HighLevelReduced*>(made);
        EXPECT_NE(m_page, nullptr) << "the reduced start installs its own option board";
        PutOnRoot(made);
        return m_page;
    }

    void Close() { DeleteFromRoot(m_page); }

    // Through the root, as the reader hands on a key.
    void Key(uint32_t key)
    {
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(key), 0, 0);
        DeliverPosted();
    }

    // Runs the board's own posted messages (focus wraps) and keeps the others for the test.
    void DeliverPosted()
    {
        // Focus-wrap messages go straight back to the page, which needs m_page to be set. Every
        // other code piles up in m_posted until a test reads or clears it.
        for (uint32_t code : DrainQueue()) {
            if (code == screenmsg::kFocusFirst || code == screenmsg::kFocusLast)
                m_page->HandleSysMsg(code, 0, 0, 0);
            else
                m_posted.push_back(code);
        }
    }

    int Posted(uint32_t code)
    {
        DeliverPosted();
        return int(std::count(m_posted.begin(), m_posted.end(), code));
    }

    static int Runs(uint32_t code)
    {
        const std::vector<uint32_t> runs = request_runs::Taken();
        return int(std::count(runs.begin(), runs.end(), code));
    }

    static std::vector<uint8_t> ReadFile(const std::string& path) { return ReadFileBytes(path); }
    Settings MainIni() const
    {
        // If the file has the wrong size, the EXPECT fails and default Settings are returned
        // instead of partial data.
        const std::vector<uint8_t> bytes = ReadFile(m_dir.Str() + "/prog/system/mainini.dat");
        EXPECT_EQ(bytes.size(), Settings::kSize);
        Settings out;
        if (bytes.size() == Settings::kSize)
            out.Read(bytes.data());
        return out;
    }
    std::vector<uint8_t> PrivateIni() const { return ReadFile(m_dir.Str() + "/prog/4242/system/privateini.dat"); }

    // Counts pixels in r whose three channels each lie within tolerance of the colour; the bound
    // is inclusive.
    static int CountColour(const Rect& r, uint8_t red, uint8_t green, uint8_t blue, int tolerance)
    {
        return CountScreenPixels(r, [&](const plat::Color& c) {
            return std::abs(c.r - red) <= tolerance && std::abs(c.g - green) <= tolerance &&
                   std::abs(c.b - blue) <= tolerance;
        });
    }

    // With OPTIONS176_FRAMES set, the screen as it is now is written there as a PNG.
    static void Frame(const std::string& name) { WriteScreenFrame("OPTIONS176_FRAMES", name); }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    // m_worker is declared after m_realWorker, so it is built after it and destroyed before it.
    FakeWorker m_worker{&m_realWorker};  // nothing answered here: the real worker's requests
    HighLevelReduced* m_page = nullptr;
    std::vector<uint32_t> m_posted;
};

// ---- settings form ------------------------------------------------------------------------

TEST_F(HighLevelReducedTest, OptionsStartFromTheStoredValuesBroughtIntoRange)
{
    // The states are option 0 text size, option 1 storage, option 2 connection. Storage 1 shows
    // state 0 and storage 2 state 1. The out-of-range 9 also shows 1. Wap shows 0, while Internet
    // and both entry types show 1.
    struct Case {
        uint8_t textSize, storage, connection;
        uint16_t states[3];
    } cases[] = {
        {0, 1, Settings::kConnectionWap, {0, 0, 0}},
        {1, 2, Settings::kConnectionInternet, {1, 1, 1}},
        // A text size step of 2 is large text; an unset storage choice the program folder;
        // an unset connection type or a dial-up entry type is the Internet network.
        {2, 0, Settings::kConnectionUnset, {1, 0, 1}},
        {0, 9, Settings::kConnectionEntrySb, {0, 1, 1}},
        {0, 1, Settings::kConnectionEntryFi, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The index of the case, taken by pointer difference, names the failing row.
        SCOPED_TRACE(int(&c - cases));
        DataFolders::Instance().GetPrivateSettings()->textSize = c.textSize;
        Settings& settings = AppController::Instance().GetSettings();
        settings.storageChoice = c.storage;
        settings.connectionType = c.connection;
        HighLevelReduced* page = Open();
        ASSERT_EQ(page->GetOptionCount(), 3);
        // Exactly three options: index 3 is out of range and gives null, not a control.
        EXPECT_EQ(page->GetOption(3), nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page->GetOption(i)->GetState(), c.states[i]) << "option " << i;
    }
}

TEST_F(HighLevelReducedTest, TheSettingsFormChangesTheConnectionTypeOnDisk)
{
    Settings& settings = AppController::Instance().GetSettings();
    settings.connectionType = Settings::kConnectionInternet;
    settings.storageChoice = Settings::kStorageProgram;
    settings.connectionPreference = 7;
    HighLevelReduced* page = Open();
    Frame("options176-settings-open");
    UIList* topics = page->GetTopicList();
    ASSERT_NE(topics, nullptr);
    EXPECT_TRUE(topics->IsFocused()) << "the page opens on its topic list";
    // The connection starts at Internet (state 1). The first pass flips it to Wap and saves; the
    // second pass flips it back to Internet and saves again.
    struct Case {
        uint16_t connectionState;
        uint8_t connectionType;
    } cases[] = {{0, Settings::kConnectionWap}, {1, Settings::kConnectionInternet}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connectionType);
        // Right onto the first option, Down twice onto the connection type, Enter flips it.
        Key(kKeyRight);
        ASSERT_TRUE(page->GetOption(0)->IsFocused());
        Key(kKeyDown);
        Key(kKeyDown);
        ASSERT_TRUE(page->GetOption(2)->IsFocused());
        ASSERT_NE(page->GetOption(2)->GetState(), c.connectionState);
        Key(kKeyEnter);
        EXPECT_EQ(page->GetOption(2)->GetState(), c.connectionState);
        EXPECT_EQ(page->GetChangedFlag(), 1u);
        EXPECT_TRUE(page->GetLeftSoft()->IsVisible());
        if (c.connectionState == 0)
            Frame("options176-settings-changed");
        Key(kKeySoftLeft);
        const Settings saved = MainIni();
        EXPECT_EQ(saved.connectionType, c.connectionType);
        EXPECT_EQ(saved.storageChoice, Settings::kStorageProgram);
        EXPECT_EQ(saved.connectionPreference, 7) << "the reduced form keeps no connection-mode preference";
        const std::vector<uint8_t> own = PrivateIni();
        ASSERT_EQ(own.size(), PrivateSettings::kSize);
        EXPECT_EQ(own[1], 0);
        ASSERT_NE(page->GetSavedNote(), nullptr);
        EXPECT_TRUE(page->GetSavedNote()->IsVisible());
        EXPECT_GT(CountColour(Rect{73, 177, 100, 20}, 255, 0, 0, 60), 0) << "the saved note at (73, 177)";
        EXPECT_FALSE(page->GetLeftSoft()->IsVisible());
        EXPECT_FALSE(page->GetLeftLabel()->IsVisible());
        EXPECT_EQ(page->GetChangedFlag(), 0u);
        EXPECT_TRUE(topics->IsFocused()) << "after saving the topic list has the keys";
        if (c.connectionState == 0)
            Frame("options176-settings-saved");
        // With the save button gone the left soft key writes nothing.
        const uint32_t counter = MainIni().trafficCounter;
        settings.trafficCounter = counter + 1;
        Key(kKeySoftLeft);
        EXPECT_EQ(MainIni().trafficCounter, counter);
    }
}

TEST_F(HighLevelReducedTest, AFailedSaveIsNotReportedAsSaved)
{
    // With no user, the private record cannot be written. Right then Enter flips option 0 to
    // produce a change to save.
    DataFolders::Instance().SetUserId(0);  // no user folder: the private record cannot be written
    HighLevelReduced* page = Open();
    Key(kKeyRight);
    Key(kKeyEnter);
    Key(kKeySoftLeft);
    EXPECT_EQ(page->GetSavedNote(), nullptr);
    EXPECT_TRUE(page->GetLeftSoft()->IsVisible());
    EXPECT_EQ(page->GetChangedFlag(), 1u);
}

TEST_F(HighLevelReducedTest, FocusWrapsOverTheOptionsAndLeftGoesBackToTheTopics)
{
    HighLevelReduced* page = Open();
    Key(kKeyRight);
    ASSERT_TRUE(page->GetOption(0)->IsFocused());
    // Wrapping runs through the posted focus messages that DeliverPosted hands back to the page.
    Key(kKeyUp);
    EXPECT_TRUE(page->GetOption(2)->IsFocused()) << "Up on the first option";
    Key(kKeyDown);
    EXPECT_TRUE(page->GetOption(0)->IsFocused()) << "Down on the last option";
    Key(kKeyDown);
    ASSERT_TRUE(page->GetOption(1)->IsFocused());
    Key(kKeyLeft);
    EXPECT_TRUE(page->GetTopicList()->IsFocused());
    EXPECT_EQ(page->GetTopic(), HighLevelReduced::kTopicSettings);
}

// ---- account and explanation pages ----------------------------------------------------------

TEST_F(HighLevelReducedTest, TheAccountPageShowsItsEightLines)
{
    DataFolders& folders = DataFolders::Instance();
    folders.SetUserName(u"reader");
    AccountStatus block;
    // Amounts store whole units × 256 plus hundredths, so 12 × 256 + 50 shows as "12.50" and 3 ×
    // 256 + 50 as "3.50".
    block.first = 12 * 256 + 50;
    block.second = 3 * 256 + 50;
    block.date.year = 2024;
    block.date.month = 6;
    block.date.day = 30;
    block.last = 77;
    folders.SetAccountStatus(block);
    // 3 MiB plus 5 KiB shows as "3M(3077K)": 3 × 1024 + 5 = 3077 KiB.
    AppController::Instance().GetSettings().trafficCounter = 3 * 1048576 + 5 * 1024;
    HighLevelReduced* page = Open();
    const int asked = Runs(request::kAccountData);
    EXPECT_EQ(asked, 1) << "opening asks for the account data";
    Key(kKeyDown);
    EXPECT_EQ(page->GetTopic(), HighLevelReduced::kTopicAccount);
    EXPECT_EQ(Runs(request::kAccountData), asked + 1) << "each showing asks again";
    UIList* list = page->GetAccountList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_FALSE(page->GetOption(0)->IsVisible());
    EXPECT_FALSE(page->GetLeftSoft()->IsVisible());
    auto ui = [](int n) { return U(AppController::Instance().GetUiText(n)); };
    const std::u16string expected[8] = {
        ui(48) + u"reader",
        ui(49) + u"4242",
        ui(51) + u"12.50",
        ui(52) + u"3.50",
        u"(2024" + ui(114) + u"6" + ui(115) + u"30" + ui(116) + ui(117) + u")",
        ui(108) + u"77",
        ui(53),
        u"3M(3077K)",
    };
    ASSERT_EQ(list->GetItemCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(U(list->GetItemText(i)), expected[i].substr(0, 19)) << "line " << i + 1;
    EXPECT_GT(InkIn(Rect{48, 31, 120, 170}), 0);
    Frame("options176-account");

    // New account data: no monthly balance any more, a name too long for its line.
    block.second = 0;
    folders.SetAccountStatus(block);
    folders.SetUserName(u"averyveryverylongname");
    page->HandleSysMsg(notify::kAccountDataReady, 0, 0, 0);
    ASSERT_EQ(list->GetItemCount(), 8);
    EXPECT_EQ(U(list->GetItemText(4)), u"") << "no monthly balance, no date";
    EXPECT_EQ(U(list->GetItemText(6)), ui(53));
    EXPECT_EQ(U(page->GetAccountLine(0)).size(), account::kLineUnits - 1) << "the name is cut to its line";
    EXPECT_EQ(Runs(request::kAccountData), asked + 2);
}

TEST_F(HighLevelReducedTest, TheExplanationPageJoinsItsTextsAndRowsAndTopicsSwitchBack)
{
    HighLevelReduced* page = Open();
    Key(kKeyDown);
    Key(kKeyDown);
    EXPECT_EQ(page->GetTopic(), HighLevelReduced::kTopicExplanation);
    auto tip = [](int n) { return U(AppController::Instance().GetTipText(n)); };
    ASSERT_NE(page->GetExplanation(), nullptr);
    EXPECT_TRUE(page->GetExplanation()->IsVisible());
    EXPECT_EQ(U(page->GetExplanationText()), tip(35) + tip(36) + tip(37));
    const int rowTips[5] = {38, 39, 40, 41, 76};
    // The rows stand from the list base the program took at its start (117).
    const int rowY[5] = {117, 134, 147, 160, 175};
    // Every later row position is measured from this base.
    ASSERT_EQ(ReducedListBase(), rowY[0]);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(page->GetRowLabel(i), nullptr);
        EXPECT_EQ(U(page->GetRowLabel(i)->GetLabel(0)), tip(rowTips[i]));
        EXPECT_TRUE(page->GetRowLabel(i)->IsVisible());
        EXPECT_EQ(page->GetRowLabel(i)->GetRect().y, rowY[i]) << "row " << i;
    }
    EXPECT_FALSE(page->GetAccountList()->IsVisible());
    EXPECT_FALSE(page->GetOption(2)->IsVisible());
    Frame("options176-explanation");
    // Down wraps to the settings; the explanation goes, the options come back.
    Key(kKeyDown);
    EXPECT_EQ(page->GetTopic(), HighLevelReduced::kTopicSettings);
    EXPECT_FALSE(page->GetExplanation()->IsVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(page->GetOption(i)->IsVisible() && page->GetOption(i)->IsEnabled());
    // Enter on the explanation row jumps there from the settings and hides the options.
    page->GetTopicList()->SetSelection(2, 0);
    Key(kKeyEnter);
    EXPECT_TRUE(page->GetExplanation()->IsVisible());
    EXPECT_FALSE(page->GetOption(0)->IsVisible());
    EXPECT_FALSE(page->GetOption(0)->IsEnabled());
}

TEST_F(HighLevelReducedTest, BackByTheRightSoftKey)
{
    Open();
    // Messages posted while opening are delivered and discarded, so the count below sees only what
    // the right soft key posted.
    DeliverPosted();
    m_posted.clear();
    Key(kKeySoftRight);
    EXPECT_EQ(Posted(screenmsg::kFormBack), 1);
}

TEST_F(HighLevelReducedTest, PaintsTheFrameLinesTitleAndClockOnTheSmallScreen)
{
    HighLevelReduced* page = Open();
    EXPECT_EQ(page->GetRect().w, 176);
    EXPECT_EQ(page->GetRect().h, 220);
    // The two page lines, the title and the clock between the soft keys.
    EXPECT_GE(CountColour(Rect{29, 60, 1, 140}, 156, 204, 244, 8), 130);
    EXPECT_GE(CountColour(Rect{35, 30, 130, 1}, 156, 204, 244, 8), 120);
    EXPECT_GT(InkIn(Rect{80, 10, 90, 16}), 0) << "the title";
    ASSERT_NE(page->GetClockStrip(), nullptr);
    EXPECT_EQ(U(page->GetClockStrip()->GetText()), u"9:30");
    // White pixels in the strip between the soft keys show that the clock text was painted, not
    // only set.
    EXPECT_GT(CountColour(Rect{70, 207, 56, 13}, 255, 255, 255, 10), 0) << "the clock";
}

}  // namespace
