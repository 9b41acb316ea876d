// The RSS tab's content board (the list board's RSS presentation): the channel groups of
// the service's group document on the left, the entries of the chosen group on the right.
// Choosing an entry hands its id and title to the screen manager, which opens the
// channel manager.
#pragma once

#include "FeedBoards.h"
#include "RssScreens.h"
#include "ShowInterface.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <memory>

class FeedDocument;
class KVMain;
class UIList;
class UIStatic;

class AllUIManRss : public UIBoard,
                    public UIUserMsgHandle,
                    public SysMSGInterface,
                    public ShowInterface,
                    public RssGroupBoard {
public:
    static constexpr uint32_t kBoardId = 5001;
    static constexpr uint32_t kGroupListId = 5002;
    static constexpr uint32_t kItemListId = 5506;
    static constexpr uint32_t kBackgroundId = 5019;
    static constexpr int kRssMode = 4;

    explicit AllUIManRss(KVMain* owner);
    ~AllUIManRss() override;

    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void ShowRect(const Painter& board) override;

    // RssGroupBoard.
    UIBoard* GetBoard() override { return this; }
    SysMSGInterface* GetRoutedHandler() override { return this; }
    void EnterRss() override;
    void SaveViewState() override;
    void SetStatusText(int show, const char16_t* text) override;
    std::string DescribeState() const override;
    const char* GetLinkBuffer() const override { return m_link; }
    const char16_t* GetTitleBuffer() const override { return m_title; }

    void LoadViewState();
    void RequestChannelList();
    void LoadChannelDocument();
    void FillItems();

    // Read access for the tests.
    UIList* GetGroupList() const { return m_groups; }
    UIList* GetItemList() const { return m_items; }
    int IsBusy() const { return m_busy; }
    int IsAwaiting() const { return m_awaiting; }
    const char16_t* GetStatusText() const { return m_status.Text(); }

private:
    void OpenItem(int row);
    void StartBusyAnimation(const char16_t* text);
    void StopBusyAnimation();

    KVMain* m_owner;
    UIList* m_groups = nullptr;
    UIList* m_items = nullptr;
    UIStatic* m_background = nullptr;
    std::unique_ptr<FeedDocument> m_document;
    int m_group = 0;
    int m_restore = 0;
    int m_viewLoaded = 0;
    int8_t m_savedRows[2] = {};
    // The group document was asked for and is awaited.
    int m_awaiting = 0;
    int m_busy = 0;
    feedboard::StatusLine m_status;
    char m_link[kLinkBytes] = {};
    char16_t m_title[kTitleUnits] = {};
};
