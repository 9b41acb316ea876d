// The manager of the main screens after the account screen: the home screen (corner
// buttons, tab bar, the content board of the active tab, the main menu bar) and the
// switches to the full-screen boards. It is not a board itself: it owns boards and places
// them on the root board. Boards reach the live manager through KVMain::GetInstance.
#pragma once

#include "MainScreen.h"
#include "ShowInterface.h"
#include "SysMSGInterface.h"
#include "UIUserMsgHandle.h"
#include "ViewState.h"

#include <cstdint>
#include <string>
#include <vector>

class AllUIMan;
class HighLevel;
class NetContent;
class NewMagBoard;
class UINetMan;
class downUIBoard;
class KVMainMenu;
class KVScreenImage;
class MainTop;
class RssArticleBoard;
class RssChannelBoard;
class RssGroupBoard;
struct RssMakers;
class UIBase;
class UIBoard;
class UIButton;
class UIDYMessageBox;
class UIMessage;
class UIStatic;
struct ImageCell;

class KVMain : public UIUserMsgHandle, public ShowInterface, public SysMSGInterface, public MainScreen {
public:
    static constexpr uint32_t kBackgroundId = 198;
    static constexpr uint32_t kRightCornerId = 5563;
    static constexpr uint32_t kLeftCornerId = 5564;
    static constexpr uint32_t kExitBoxOwnerId = 7100;
    // Content boards stand below the tab bar at this point of the root board (the Pocket PC
    // place; a build's table may name another).
    static constexpr int32_t kContentX = 6;
    static constexpr int32_t kContentY = 44;

    // What the main menu's items do.
    enum MenuAction : uint8_t { kMenuNothing = 0, kMenuOnline, kMenuForm, kMenuAccount };
    struct MenuRow {
        MenuAction action;
        uint8_t arg;  // the form's variant, or the account screen's flag
    };
    static constexpr int kMenuRows = 6;
    // A run of screen-switch messages a build serves.
    struct SwitchRange {
        uint32_t first;
        uint32_t last;
    };
    // What a reader build changes on the main screens; each build's start installs its own.
    struct BuildTable {
        int32_t lastAppMode;           // 4 with the RSS tab, else 3
        int32_t contentX, contentY;    // the content boards' place
        bool topFromLayout;            // the tab bar at layout point 0 shifted by topX; else at (topX, topY)
        int32_t topX, topY;
        int32_t leftCorner[4];         // x, y, w, h
        int32_t rightCorner[4];
        int32_t backgroundW, backgroundH;
        const SwitchRange* served;     // NULL: every switch message of the shared rows
        uint32_t servedCount;
        MenuRow menu[kMenuRows];
        // The full screens' title picture: its corner, the strip a later paint redraws of
        // it, and the frame beside it on the first paint after a switch and on later ones.
        int32_t titleX, titleY;
        Rect titleStrip;
        Rect titleFrame, laterTitleFrame;
    };
    static const BuildTable kPocketPc;
    static void InstallBuildTable(const BuildTable& table);
    static const BuildTable& GetBuildTable();

    // Screen states.
    enum ScreenState : int32_t {
        kHome = 0,
        kOnlineFromMode1 = 1,
        kOnlineFromMode2 = 2,
        kOnlineFromMode3 = 3,
        kChannels = 4,
        kCustomize = 5,
        kViewer = 6,
        kForm = 7,
    };

    KVMain();
    ~KVMain() override;

    // The manager that is live now (set by Init, cleared by the destructor); null when none.
    static KVMain* GetInstance();
    // A reading download has begun (the worker's notice, on the window's thread): the home
    // screen to come starts over, on the downloads with no rows kept. Not while a home screen
    // keeps its tab strip (shown, or under a form board): a read left before the worker took
    // it would pull the tab and the rows from under it.
    static void StartOverForReading();
    // Makes the manager of this build: a build whose manager is its own installs its maker
    // at start (NULL brings the shared one back).
    using Maker = KVMain* (*)();
    static void InstallMaker(Maker maker);
    static KVMain* Make();
    // The makers of the RSS boards; a build that carries the feeds installs them at its
    // start; a build without them has no RSS tab.
    static void InstallRssMakers(const RssMakers* makers);
    // The fixed buffers of the RSS requests: a group id and an article address, ASCII.
    static constexpr uint32_t kRssTextBytes = 256;

    // Builds the home screen.
    void Init(int startArgument) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void Show(const Painter& painter) override;
    void ShowRect(const Painter& painter) override;
    // The 5-second clock tick (code 0x5503, minute, hour).
    void DispatchTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c) override;
    virtual void PaintContentFrame(const Painter& painter);

    // Switch the home screen's content to a tab (0 downloads, 1-3 lists, 4 RSS).
    void ShowTab0(int focus);
    void ShowTab1();
    void ShowTab2();
    void ShowTab3();
    void ShowTab4();
    // Enter on the tab bar: focus the content board of the current tab.
    void FocusContentBoard();
    // The online magazine board hands the screen to the customisation board.
    void EnterCustomizeState();

    int32_t GetListValue() const { return m_listValue; }
    int32_t GetSelectedRowId() const { return m_selectedRowId; }
    void GetSavedChannelPositions(int32_t* channel, int32_t* item) const;
    const char16_t* GetGroupName() const { return m_groupName; }
    void SetMenuValue(uint32_t value);
    void StepBusyAnimation();
    void StopBusyAnimation();
    void ShowOnlineNotice();
    void ShowOfflineNotice();

    // One line for the headless script's state step: screen state, tab, dialog, menu,
    // online item, clock, busy indicator and the list board's rows.
    std::string DescribeState() const;

    // Read access for the boards and the tests.
    int32_t GetScreenState() const { return m_screenState; }
    int GetDialogOpen() const { return m_dialogOpen; }
    MainTop* GetMainTop() const { return m_top; }
    KVMainMenu* GetMainMenu() const { return m_menu; }
    AllUIMan* GetListBoard() const { return m_listBoard; }
    downUIBoard* GetDownloadBoard() const { return m_downloadBoard; }
    UIBoard* GetRssBoard() const { return m_rssBoard; }
    NewMagBoard* GetOnlineBoard() const { return m_onlineBoard; }
    UIDYMessageBox* GetDynamicBox() const { return m_dynamicBox; }
    UIBoard* GetViewerBoard() const { return m_viewerBoard; }
    // The row of the system message opened last, selected again on the message page.
    int GetMessageRow() const { return m_messageRow; }
    const char* GetMessageId() const { return m_messageId; }
    RssChannelBoard* GetChannelBoard() const { return m_channels; }
    RssArticleBoard* GetArticleBoard() const { return m_viewer; }
    UIMessage* GetExitBox() const { return m_exitBox; }

    // A handler of one group of screen-switch messages; answers 1 when it took the code.
    using SwitchHandler = int (KVMain::*)(uint32_t code, uint32_t wParam, uint32_t lParam);
    struct SwitchRow {
        uint32_t first;
        uint32_t last;
        SwitchHandler handler;
    };

protected:
    // The main list board of this build (the shared one, or a build's own).
    virtual AllUIMan* MakeListBoard();
    // The home screen under the boards: the content area's fills and its frame.
    virtual void PaintHome(const Painter& painter);
    // Fills the layout's rectangle with the layout's colour, cut to the painter's clip.
    void FillClipped(const Painter& painter, int rectIndex, int colourIndex);

private:
    // One tab of the strip (0 the download board, 1-3 the magazine lists, 4 the RSS tab):
    // what the home screen does with it. The rows are in KVMainTabs.cpp.
    struct TabRow {
        void (KVMain::*show)();                       // switches the content to the tab
        void (KVMain::*start)(int tab);               // shows it on the screen being built
        void (KVMain::*leave)();                      // before the content moves to another tab
        void (KVMain::*back)();                       // brings it back after a form page
        UIBoard* (KVMain::*board)() const;            // its content board (null: none yet)
        SysMSGInterface* (KVMain::*handler)() const;  // who takes the worker's notices (null: none)
        void (KVMain::*notice)(const char16_t* text);  // puts a notice on its status line
        bool list;                                    // a magazine list: its rows open the online board
    };
    static const TabRow kTabRows[];
    static const int kTabRowCount;
    // The row of a tab; a mode outside the strip counts as a list, as it always has.
    static const TabRow& TabOf(int mode);
    void LeaveTabFor(int mode);
    void ShowDownloadTab();
    void StartDownloadTab(int tab);
    void StartListTab(int tab);
    void StartRssTab(int tab);
    void LeaveListTab();
    void LeaveRssTab();
    void BackToDownloadTab();
    void BackToListTab();
    void BackToRssTab();
    UIBoard* DownloadTabBoard() const;
    UIBoard* ListTabBoard() const;
    UIBoard* RssTabBoard() const { return m_rssBoard; }
    SysMSGInterface* DownloadTabHandler() const;
    SysMSGInterface* ListTabHandler() const;
    SysMSGInterface* RssTabHandler() const;
    void DownloadTabNotice(const char16_t* text);
    void ListTabNotice(const char16_t* text);
    void RssTabNotice(const char16_t* text);

    static int IsServed(uint32_t code);
    // One handler per group of switch messages, found through the table in KVMainSwitch.cpp.
    static const SwitchRow kSwitchRows[];
    static const SwitchRow* FindSwitchRow(uint32_t code);
    int OnListChosen(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnOnlineBoardBack(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnEdgeTab(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnFormBack(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnExitAsked(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnAccountAsked(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnReadingPage(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnBoardLeft(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnCustomizeShown(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnBoxAsked(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnBoxAnswered(uint32_t code, uint32_t wParam, uint32_t lParam);
    void CloseDynamicBox();
    int OnMessageChosen(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnViewerBack(uint32_t code, uint32_t wParam, uint32_t lParam);
    // The RSS screens (KVMainRss.cpp): the channel manager opened and left, the article
    // opened and left. The switches themselves live with the RSS boards (RssSwitch, in the
    // screens that read feeds) and are reached through the installed makers; the system
    // message's switches likewise (MessageSwitch, through the system-message hooks).
    int OnChannelManager(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnArticle(uint32_t code, uint32_t wParam, uint32_t lParam);
    void OpenChannelManager(int back);
    void OpenArticle();
    void CloseArticle(uint32_t kind);
    UIBoard* MakeRssTab();
    void EnterRssTab();
    void DeleteRssBoards();
    std::string DescribeRss() const;
    static const RssMakers* InstalledRssMakers();
    friend class RssSwitch;
    friend class MessageSwitch;

    void CreateCornerButtons();
    void AddHomeBoards();
    void RemoveHomeBoards();
    // Takes the home screen away for a full screen: the home boards off the root board, and
    // content (the board the tab showed), the tab bar and the corner buttons discarded.
    void LeaveHomeScreen(UIBase* content);
    // Off the root board now, deleted at the next safe point (never inside a notification
    // that is still running on the board).
    void Discard(UIBase* control);
    void DeleteDiscarded();
    void ShowListTab(int mode);
    void ShowTabOfTop();
    // The content of tab index of the strip (0 the download board, 4 the RSS tab).
    void ShowTabAt(int tab);
    void HideStatusBoxes();
    void ShowNotice(int tip);
    // The handler of the board the active tab shows: the one a modal box of the manager
    // hands the routed messages back to.
    SysMSGInterface* ContentHandler();
    void OnExitBoxAnswer(uint32_t id);
    void OnMenuChoice(uint32_t item);
    void OnCornerClick(uint32_t id);
    void OnTabKey(uint32_t key);
    void OnTabFocus(uint32_t id);
    UIBoard* ContentBoard() const;
    void RepaintBackground();
    void PaintTitle(const Painter& painter);

    MainTop* m_top = nullptr;
    const ImageCell* m_leftCornerImage = nullptr;
    const ImageCell* m_rightCornerImage = nullptr;
    KVMainMenu* m_menu = nullptr;
    UIStatic* m_background = nullptr;
    UIButton* m_rightCorner = nullptr;
    UIButton* m_leftCorner = nullptr;
    int m_dialogOpen = 0;
    AllUIMan* m_listBoard = nullptr;
    // Download board (downUIBoard), form board (HighLevel) and the RSS boards (UINetMan,
    // NetContent) are held as boards.
    NewMagBoard* m_onlineBoard = nullptr;
    downUIBoard* m_downloadBoard = nullptr;
    UIBoard* m_formBoard = nullptr;
    UIBoard* m_rssBoard = nullptr;
    int32_t m_screenState = kHome;
    int32_t m_savedState = kHome;
    const ImageCell* m_titleImage = nullptr;
    const ImageCell* m_frameImage = nullptr;
    int32_t m_titlePaint = 1;
    int32_t m_listValue = 0;
    int32_t m_selectedRowId = -1;
    // The list's rows as the online board found them, for the way back: a reading download
    // started from the board starts the view state over under it.
    ViewSelection m_boardRows;
    int32_t m_edgeTab = 1;
    int32_t m_rebuild = 0;
    // Content switches done, for the state line (a tab key must switch once).
    uint32_t m_switches = 0;
    int32_t m_savedChannel = 0;
    int32_t m_savedItem = 0;
    char16_t m_groupName[20] = {};
    // The RSS tab's board when the build has one (the same object as m_rssBoard).
    RssGroupBoard* m_rssTab = nullptr;
    RssChannelBoard* m_channels = nullptr;
    RssArticleBoard* m_viewer = nullptr;
    char m_groupId[kRssTextBytes] = {};
    char m_articleAddress[kRssTextBytes] = {};
    UIDYMessageBox* m_dynamicBox = nullptr;
    UIMessage* m_exitBox = nullptr;
    // The board that had the routed messages when a modal box of the manager came up: it
    // keeps getting the worker's notices while the box is up and has them again after it.
    SysMSGInterface* m_boxHandler = nullptr;
    std::vector<UIBase*> m_discarded;
    // The system-message viewer, the id it was opened with and the row to come back to.
    UIBoard* m_viewerBoard = nullptr;
    int m_messageRow = 0;
    // The download board's menu row kept when the viewer or the account screen took over:
    // the main screens come back on it (-1: none).
    int16_t m_returnRow = -1;
    char m_messageId[256] = {};
};
