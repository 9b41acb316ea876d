// The channel manager: the channels of one RSS group on the left, the items of the chosen
// channel on the right. Each channel's items are fetched once through the request queue
// and read from its cache file; the chosen item's address goes to the screen manager,
// which opens the article.
#pragma once

#include "FeedBoards.h"
#include "KVFile.h"
#include "RssScreens.h"
#include "FullScreenPage.h"
#include "SysMSGInterface.h"
#include "Rect.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <memory>

class BottomTimer;
class FeedDocument;
class KVMain;
class UIButton;
class UIList;
class UIScrollBar;
class UIStatic;
class UIStatus;

class UINetMan : public UIBoard,
                 public UIUserMsgHandle,
                 public SysMSGInterface,
                 public FullScreenPage,
                 public RssChannelBoard {
public:
    static constexpr uint32_t kBoardId = 5200;
    static constexpr uint32_t kBackgroundId = 5022;
    static constexpr uint32_t kOpenId = 5712;
    static constexpr uint32_t kBackId = 5713;
    static constexpr uint32_t kScrollBarId = 5506;
    static constexpr uint32_t kChannelListId = 5002;
    static constexpr uint32_t kItemListId = 5586;
    static constexpr int kMaxChannels = 150;
    static constexpr int kRowsPerPage = 10;

    UINetMan(KVMain* owner, const char16_t* groupPath, int mode);
    ~UINetMan() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    PageLook Look() const override;
    void PaintContent(const Painter& painter) override;
    void PaintOverBar(const Painter& painter) override;

    // RssChannelBoard.
    UIBoard* GetBoard() override { return this; }
    SysMSGInterface* GetRoutedHandler() override { return this; }
    void OnTick(uint32_t code, uint32_t minute, uint32_t hour) override;
    void SetStatusText(int show, const char16_t* text) override;
    std::string DescribeState() const override;
    const char* GetItemLink() const override { return m_itemLink; }
    const char16_t* GetGroupPath() const override { return m_groupPath; }
    void GetPositions(int32_t* channel, int32_t* item) const override;

    // Read access for the tests.
    int IsLoading() const { return m_loading; }
    int IsBusy() const { return m_busy.IsRunning(); }
    const BottomTimer* GetClockStrip() const { return m_clock; }
    int NeedsFetch(int channel) const;
    UIList* GetChannelList() const { return m_channels; }
    UIList* GetItemList() const { return m_items; }
    UIScrollBar* GetScrollBar() const { return m_scroll; }
    const char* GetChannelLink() const { return m_channelLink; }
    const char16_t* GetStatusText() const { return m_status.Text(); }

private:
    struct Channel {
        std::unique_ptr<FeedDocument> document;
        uint16_t itemCount = 0;
        int needsFetch = 1;
        int16_t remembered = 0;
        int shownOnce = 0;
    };

    void CreateControls();
    // The busy indicator in the clock bar's place, with its caption.
    void StartBusyAnimation(const char16_t* text);
    void LoadGroup();
    void FillChannelList();
    int ChannelCount() const;
    void SelectChannel(int channel);
    void ShowItems(int channel);
    void ShowItemPage(int item);
    void OpenItem();
    void GoBack();
    void FocusList(UIList* list);
    void RestorePositions();
    // The shared hint beside the selected row: the channel's whole title (the column shows
    // its first character), or the item's title and date.
    void ShowChannelHint();
    void ShowItemHint();
    void PlaceHint(const char16_t* first, const char16_t* second, const Rect& box);
    void HideHint();
    // Where a hint of height h stands for the list's selected row: below the row, or above
    // it where the bar would cut it.
    static int32_t HintTop(const UIList* list, int32_t h);

    KVMain* m_owner;
    int m_loading = 0;
    UIStatic* m_background = nullptr;
    UIButton* m_open = nullptr;
    UIButton* m_back = nullptr;
    UIStatus* m_openLabel = nullptr;
    UIStatus* m_backLabel = nullptr;
    UIScrollBar* m_scroll = nullptr;
    BottomTimer* m_clock = nullptr;
    UIList* m_channels = nullptr;
    UIList* m_items = nullptr;
    UIStatus* m_groupLabel = nullptr;
    std::unique_ptr<FeedDocument> m_group;
    Channel m_slots[kMaxChannels];
    int m_current = -1;
    char m_channelLink[kLinkBytes] = {};
    char m_itemLink[kLinkBytes] = {};
    char16_t m_groupPath[kMaxPath] = {};
    int m_groupLoaded = 0;
    int m_focusArea = 1;
    int m_focusedOnce = 0;
    // The channel whose items are being fetched (-1: none): a failure of a channel the user
    // has left is not reported over another channel's items.
    int m_fetching = -1;
    feedboard::BusyStrip m_busy;
    feedboard::StatusLine m_status;
};
