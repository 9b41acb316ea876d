/*
 * A full-screen board that lists a feed group's channels on the left and the chosen channel's
 * items on the right. Around the lists it shows open and back soft buttons, a clock, a page scroll
 * bar and hints. The group document is read from the given path. Each channel's items are read
 * from a cached file under the program's rss folder, named from the channel's link. The group list
 * is fetched through the worker when the board starts in kAwaitingList; a channel's items are
 * fetched when its slot still needs it. HandleSysMsg turns ready and error notices into reloads.
 * Per-channel state lives in m_slots, indexed below kMaxChannels.
 */
#include "UINetMan.h"

#include "AppController.h"
#include "BottomTimer.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FeedDocument.h"
#include "FeedText.h"
#include "HomeCommon.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "KVWebCache.h"
#include "MainWindow.h"
#include "Rect.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIHint.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "UIStatic.h"
#include "UIStatus.h"
#include "WorkerRequests.h"

#include <algorithm>

namespace {

constexpr int32_t kBarTop = 299;
constexpr uint32_t kSoftImage = 242;
constexpr uint32_t kSoftFocusImage = 243;
constexpr uint32_t kSoftMask = 244;
constexpr int kOpenText = 43;
constexpr uint32_t kChannelQuery = 0x20000;
constexpr int32_t kItemHeight = 22;
constexpr int32_t kChannelX = 7;
constexpr int32_t kChannelY = 25;
constexpr int32_t kItemX = 48;
constexpr int32_t kItemY = 30;
constexpr int32_t kItemW = 168;
constexpr int32_t kHintRight = 235;  // the frame's inner edge
constexpr int32_t kCharW = 12;

UIButton* MakeSoftButton(uint32_t id)
{
    // One mask image is set for all four button states.
    auto* button = new UIButton(id, 36, 21, 1, home::Skin(kSoftImage), home::Skin(kSoftFocusImage));
    const ImageCell* mask = home::Skin(kSoftMask);
    button->SetStateMasks(mask, mask, mask, mask);
    return button;
}

UIStatus* MakeLabel(int32_t w, const char16_t* text, const TextStyle& style)
{
    // A disabled 18-high label holding a single text item.
    auto* label = new UIStatus(w, 18);
    label->SetEnabled(0);
    label->SetLabelStyle(&style);
    label->AddItem(text, nullptr);
    return label;
}

Rect ScreenArea()
{
    return AppController::Instance().GetScreenArea();
}

}  // namespace

UINetMan::UINetMan(KVMain* owner, const char16_t* groupPath, int mode) : UIBoard(kBoardId, 0, 0, 0, 1), m_owner(owner)
{
    SetSize(ScreenArea().w, ScreenArea().h);
    EventRouter::Instance().SetHandler(this);
    // A path that does not fit is no path: no channels rather than another file's.
    if (!groupPath || !WStrCopyBounded(m_groupPath, groupPath, kMaxPath))
        m_groupPath[0] = 0;
    CreateControls();
    SetListener(this);
    if (mode == kAwaitingList) {
        // The group's channel list is on its way: the board waits for it (or its failure).
        m_loading = 1;
        StartBusyAnimation(home::TipText(tip::kLoading));
        FocusList(m_channels);
        return;
    }
    LoadGroup();
    // Coming back from an article: the saved channel and item are restored instead of selecting
    // channel 0.
    if (mode == kReturning) {
        RestorePositions();
        return;
    }
    // The file on the device is used at once; without one nothing came, and the board says so
    // rather than stand empty.
    FocusList(m_channels);
    if (ChannelCount() > 0)
        SelectChannel(0);
    else
        SetStatusText(1, home::TipText(tip::kFetchFailed));
}

UINetMan::~UINetMan()
{
    EventRouter::Instance().ClearHandler(this);
    // The hint goes first, while it can still be found as this board's child, because HideHint
    // only removes a hint whose parent is this board.
    HideHint();
    // Children are detached first; each control the board made is then deleted by hand.
    ClearChildren();
    delete m_background;
    delete m_open;
    delete m_back;
    delete m_openLabel;
    delete m_backLabel;
    delete m_scroll;
    delete m_clock;
    delete m_channels;
    delete m_items;
    delete m_groupLabel;
}

void UINetMan::CreateControls()
{
    m_background = new UIStatic(this, kBackgroundId, ScreenArea().w, ScreenArea().h);
    AddChild(0, 0, m_background, 0, 1);
    m_background->SetEnabled(0);
    m_open = MakeSoftButton(kOpenId);
    m_back = MakeSoftButton(kBackId);
    // The soft buttons leave the tab order and act only through clicks and the soft keys.
    m_open->SetTabStop(0);
    m_back->SetTabStop(0);
    AddChild(4, kBarTop, m_open, 0, 1);
    AddChild(200, kBarTop, m_back, 0, 1);
    m_openLabel = MakeLabel(36, home::UiText(kOpenText), home::SoftKeyLabelStyle());
    m_backLabel = MakeLabel(36, home::UiText(uitext::kBack), home::SoftKeyLabelStyle());
    AddChild(10, 302, m_openLabel, 0, 1);
    AddChild(206, 302, m_backLabel, 0, 1);
    m_clock = new BottomTimer();
    AddChild(5, kBarTop, m_clock, 0, 1);
    m_clock->SetEnabled(0);

    // No row carries an icon: the names take the whole column, so a two-character name shows
    // whole (with an icon's room kept empty only its first character did).
    m_channels = feedboard::MakeList(kChannelListId, 33, 250, 0, 16, 17, 17, 17);
    m_channels->SetHighlightIndent(3);
    m_channels->SetItemHeight(kItemHeight);
    AddChild(kChannelX, kChannelY, m_channels, 0, 1);
    // The item list starts hidden and is shown only when a channel's items load.
    m_items = feedboard::MakeList(kItemListId, kItemW, 220, 0, 0, 65, 80, 123);
    m_items->SetItemHeight(kItemHeight);
    AddChild(kItemX, kItemY, m_items, 0, 1);
    feedboard::ShowControl(m_items, 0);
    m_groupLabel = MakeLabel(154, m_owner ? m_owner->GetGroupName() : u"", home::Style(12, 17, 17, 17));
    AddChild(120, 8, m_groupLabel, 0, 1);

    // The bar's target is this board, which is why its position notices arrive with kBoardId.
    m_scroll = new UIScrollBar(kScrollBarId, 1, 1);
    m_scroll->SetTarget(this);
    m_scroll->SetExtent(LayoutSize{10, 290});
    AddChild(221, 7, m_scroll, 0, 1);
    feedboard::ShowControl(m_scroll, 0);
}

// ---- the group and its channels --------------------------------------------------------

void UINetMan::LoadGroup()
{
    // Resetting every slot drops its documents, counts and remembered items; m_current -1 means no
    // channel is shown.
    for (Channel& slot : m_slots)
        slot = Channel{};
    m_current = -1;
    m_group = std::make_unique<FeedDocument>(m_groupPath[0] ? m_groupPath : nullptr,
                                             int(FeedDocument::kLayoutChannel));
    // Records whether the group file was read; the channel count below comes from the document
    // either way.
    m_groupLoaded = m_group->IsLoaded();
    FillChannelList();
    feedboard::ClearList(m_items);
    feedboard::ShowControl(m_items, 0);
    feedboard::ShowControl(m_scroll, 0);
    m_scroll->SetPosition(0);
}

int UINetMan::ChannelCount() const
{
    // A group with more items than kMaxChannels shows only the first kMaxChannels, so every index
    // stays inside m_slots.
    return m_group ? std::min<int>(m_group->GetItemCount(0), kMaxChannels) : 0;
}

int UINetMan::NeedsFetch(int channel) const
{
    // An out-of-range channel never needs a fetch.
    return channel >= 0 && channel < kMaxChannels ? m_slots[channel].needsFetch : 0;
}

void UINetMan::FillChannelList()
{
    feedboard::ClearList(m_channels);
    const int count = ChannelCount();
    for (int i = 0; i < count; ++i) {
        const char16_t* title = m_group->GetItemTitle(0, uint32_t(i));
        // A null title becomes an empty row, so row indices stay equal to item indices.
        m_channels->AddItem(title ? title : u"", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    m_channels->SetSelection(0, 0);
    Invalidate();
}

void UINetMan::SelectChannel(int channel)
{
    // Out-of-range indices, such as -1 from an empty list, do nothing.
    if (channel < 0 || channel >= ChannelCount())
        return;
    m_current = channel;
    // The channel's address goes out whole or not at all.
    if (!feedtext::LinkToAscii(m_group->GetItemLink(0, uint32_t(channel)), m_channelLink, kLinkBytes)) {
        SetStatusText(1, home::TipText(tip::kFetchFailed));
        ShowItems(channel);
        return;
    }
    // No item fetch is started while the group list is still loading. The request's tag is
    // kChannelQuery plus the index, for example 0x20000 + 3 for channel 3; the ready notice brings
    // the index back in lParam.
    if (!m_loading && m_slots[channel].needsFetch) {
        const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContentQuiet, m_channelLink,
                                                                  kChannelQuery + uint32_t(channel), 2);
        // When the request is taken, the items and scroll bar hide and the busy animation runs
        // until a notice comes. Only the area right of the divider at x 40 is repainted.
        if (answer == WorkerRequests::kTaken) {
            m_fetching = channel;
            StartBusyAnimation(home::TipText(tip::kLoading));
            feedboard::ShowControl(m_items, 0);
            feedboard::ShowControl(m_scroll, 0);
            FocusList(m_channels);
            InvalidateRect(41, 5, 195, 294);
            ShowChannelHint();
            return;
        }
        // When the request is refused, the animation is stopped and whatever the cache holds is
        // shown.
        m_busy.Stop();
    }
    ShowItems(channel);
    ShowChannelHint();
}

void UINetMan::ShowItems(int channel)
{
    if (channel < 0 || channel >= ChannelCount())
        return;
    Channel& slot = m_slots[channel];
    // The document is reread from disk on every call, so items that a fetch has just stored are
    // picked up.
    slot.document.reset();
    slot.itemCount = 0;
    KVPath path;
    // An empty link or any failing path step leaves no document, and so no items.
    if (m_channelLink[0] && path.SetBase(KVPath::kBaseProgram) && path.AddFolder(u"rss") &&
        KVWebCache::UrlToCachePath(m_channelLink, &path, 0))
        slot.document = std::make_unique<FeedDocument>(path.GetFullPath(), int(FeedDocument::kLayoutChannel));
    feedboard::ClearList(m_items);
    if (slot.document)
        slot.itemCount = slot.document->GetItemCount(0);
    for (uint32_t i = 0; i < slot.itemCount; ++i) {
        const char16_t* title = slot.document->GetItemTitle(0, i);
        m_items->AddItem(title ? title : u"", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // With no items, the list and the bar hide but the status text is left as it is.
    if (slot.itemCount == 0) {
        feedboard::ShowControl(m_items, 0);
        feedboard::ShowControl(m_scroll, 0);
        InvalidateRect(41, 5, 195, 294);
        return;
    }
    // The items are there now: an earlier failure no longer stands over them. (A failure
    // shows its box after refilling the list.)
    SetStatusText(0, nullptr);
    feedboard::ShowControl(m_items, 1);
    // A channel seen for the first time starts at item 0. Later views clamp the remembered item to
    // the new count: remembered 12 with 8 items becomes 7.
    if (!slot.shownOnce)
        slot.remembered = 0;
    slot.shownOnce = 1;
    slot.remembered = int16_t(std::min<int>(slot.remembered, slot.itemCount - 1));
    // Pages are rounded up: 23 items at ten rows a page give 3 pages. The bar's range is 1 to
    // pages, so its positions are one-based.
    const int pages = (slot.itemCount + kRowsPerPage - 1) / kRowsPerPage;
    if (slot.itemCount > kRowsPerPage) {
        m_scroll->SetRange(1, uint16_t(pages));
        m_scroll->SetPageSize(1);
        m_scroll->SetStep(1);
        feedboard::ShowControl(m_scroll, 1);
    } else {
        feedboard::ShowControl(m_scroll, 0);
    }
    ShowItemPage(slot.remembered);
    // Painted once the list and the scroll bar are as they will stay.
    InvalidateRect(41, 5, 195, 294);
}

// Selects an item and shows its page of ten rows.
void UINetMan::ShowItemPage(int item)
{
    // Item 23 is on page 2, so row 20 becomes the first visible row and the bar moves to position
    // 3. The item is also remembered for the current channel.
    const int page = item / kRowsPerPage;
    m_items->SetFirstVisible(page * kRowsPerPage, 0);
    m_items->SetPage(int16_t(page));
    m_items->SetSelection(item, 0);
    if (m_scroll->IsVisible())
        m_scroll->SetPosition(uint16_t(page + 1));
    if (m_current >= 0)
        m_slots[m_current].remembered = int16_t(item);
    m_items->Invalidate();
}

void UINetMan::RestorePositions()
{
    int32_t channel = 0, item = 0;
    if (m_owner)
        m_owner->GetSavedChannelPositions(&channel, &item);
    // An out-of-range saved channel, for example when the group has fewer channels now, only
    // focuses the channel list, which FillChannelList left on row 0.
    if (channel < 0 || channel >= ChannelCount()) {
        FocusList(m_channels);
        return;
    }
    m_channels->SetFirstVisible(channel / kRowsPerPage * kRowsPerPage, 0);
    m_channels->SetPage(int16_t(channel / kRowsPerPage));
    m_channels->SetSelection(channel, 0);
    m_current = channel;
    // A negative saved item becomes 0; ShowItems clamps it to the last item.
    m_slots[channel].remembered = int16_t(std::max<int32_t>(item, 0));
    m_slots[channel].shownOnce = 1;
    // The cached file is shown as it is; the channel is still fetched when chosen again.
    feedtext::LinkToAscii(m_group->GetItemLink(0, uint32_t(channel)), m_channelLink, kLinkBytes);
    ShowItems(channel);
    if (m_items->IsVisible())
        FocusList(m_items);
    else
        FocusList(m_channels);
}

void UINetMan::GetPositions(int32_t* channel, int32_t* item) const
{
    // With no channel or no item selection the result is 0, so saved positions are never negative.
    if (channel)
        *channel = m_current < 0 ? 0 : m_current;
    if (item)
        *item = m_items->GetSelection() < 0 ? 0 : m_items->GetSelection();
}

void UINetMan::FocusList(UIList* list)
{
    // A null or disabled list is ignored, and the focus area keeps its old value.
    if (!list || !list->IsEnabled())
        return;
    // With the notice the lists paint their highlight for the focus they have.
    SetFocusedChild(list, 1);
    // Area 2 is the item list. The open soft key and the open button act only there.
    m_focusArea = list == m_items ? 2 : 1;
}

int32_t UINetMan::HintTop(const UIList* list, int32_t h)
{
    const Rect r = list->GetRect();
    // The row's y comes from the selection's place within its ten-row page. The hint sits below
    // the row when it ends at or above y 295, and above it otherwise. Items at y 30 with 22-high
    // rows and a 56-high hint: selection 7 gives a row at 184 and the hint below at 206. Selection
    // 9 gives a row at 228; below would end at 306, so the hint goes above, at 172.
    const int32_t row = r.y + (list->GetSelection() % kRowsPerPage) * list->GetItemHeight();
    const int32_t below = row + list->GetItemHeight();
    return below + h <= kBarTop - 4 ? below : row - h;
}

void UINetMan::ShowChannelHint()
{
    const int channel = m_channels->GetSelection();
    if (!m_group || channel < 0 || channel >= ChannelCount())
        return;
    const char16_t* title = m_group->GetItemTitle(0, uint32_t(channel));
    if (!title || !title[0])
        return;
    const int32_t h = m_channels->GetItemHeight();
    // The width is 12 per character plus 10, capped at 228, from channel x 7 to the frame edge at
    // 235. A 5-character title gives 70.
    const int32_t w = std::min<int32_t>(kCharW * int32_t(WStrLen(title)) + 10, kHintRight - kChannelX);
    PlaceHint(nullptr, title, Rect{kChannelX, HintTop(m_channels, h), w, h});
}

void UINetMan::ShowItemHint()
{
    const int item = m_items->GetSelection();
    if (m_current < 0 || !m_slots[m_current].document || item < 0 || item >= m_slots[m_current].itemCount)
        return;
    const FeedDocument& document = *m_slots[m_current].document;
    const char16_t* title = document.GetItemTitle(0, uint32_t(item));
    const char16_t* date = document.GetItemDate(0, uint32_t(item));
    // Three channel rows less 10, which is 56 with 22-high rows, leaves room for the title and the
    // date.
    const int32_t h = 3 * m_channels->GetItemHeight() - 10;
    PlaceHint(title ? title : u"", date ? date : u"", Rect{kItemX, HintTop(m_items, h), kItemW, h});
}

void UINetMan::PlaceHint(const char16_t* first, const char16_t* second, const Rect& box)
{
    // Any hint this board holds is removed before the router shows the new one.
    HideHint();
    EventRouter::Instance().ShowHint(this, first, second, box.x, box.y, box.w, box.h);
}

void UINetMan::HideHint()
{
    // A hint parented to another board is left alone.
    UIHint* hint = EventRouter::Instance().GetHint();
    if (hint && hint->GetParent() == this)
        RemoveChild(hint, 0, 1);
}

// ---- leaving ---------------------------------------------------------------------------

void UINetMan::OpenItem()
{
    // Opening needs a current channel with a document and a visible item list.
    if (m_current < 0 || !m_slots[m_current].document || !m_items->IsVisible())
        return;
    const int item = m_items->GetSelection();
    if (item < 0 || item >= m_slots[m_current].itemCount)
        return;
    // An address that is too long (or not plain text) is refused, never cut to another.
    if (!feedtext::LinkToAscii(m_slots[m_current].document->GetItemLink(0, uint32_t(item)), m_itemLink, kLinkBytes)) {
        SetStatusText(1, home::TipText(tip::kFetchFailed));
        return;
    }
    // The routing goes to the owner before the open message is posted.
    if (m_owner)
        EventRouter::Instance().SetHandler(static_cast<SysMSGInterface*>(m_owner));
    PostUiMessage(screenmsg::kArticleOpen, 0, 0);
}

void UINetMan::GoBack()
{
    if (m_owner)
        EventRouter::Instance().SetHandler(static_cast<SysMSGInterface*>(m_owner));
    PostUiMessage(screenmsg::kChannelsBack, 0, 0);
}

// ---- events ----------------------------------------------------------------------------

int UINetMan::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventKeyUp) {
        UIBase* focused = GetFocusedChild();
        const bool itemsUsable = m_items->IsEnabled() && m_items->IsVisible();
        // The scroll bar does not keep the focus: any key hands it to the item list, and the
        // key then does there what it does on the list (Down moves the selection).
        if (focused == m_scroll && itemsUsable)
            FocusList(m_items);
        // Left and Right move focus between the lists. The soft keys open an item or go back.
        // Every other key, and any Left or Right that moves nothing, falls through to UIBoard.
        switch (uint32_t(p1)) {
        case kKeyLeft:
            if (focused == m_items && m_channels->IsEnabled()) {
                FocusList(m_channels);
                return 1;
            }
            break;
        case kKeyRight:
            if (focused == m_channels && itemsUsable) {
                FocusList(m_items);
                return 1;
            }
            break;
        case kKeySoftLeft:
            if (m_focusArea == 2)
                OpenItem();
            // The soft left key is taken even when the items lack focus and nothing opens.
            return 1;
        case kKeySoftRight: GoBack(); return 1;
        default: break;
        }
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

int UINetMan::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    switch (code) {
    case kNotifyFocusGained:
        if (id == kChannelListId) {
            m_focusArea = 1;
            // The first focus shows no hint; an item's hint would stand for the other list.
            if (m_focusedOnce)
                ShowChannelHint();
            else
                HideHint();
            m_focusedOnce = 1;
        } else if (id == kItemListId) {
            m_focusArea = 2;
            ShowItemHint();
        }
        break;
    // The status is cleared on every move. A channel move selects that channel, which may start
    // its fetch; an item move re-pages the list and updates the hint.
    case kNotifyListUp:
    case kNotifyListDown:
        SetStatusText(0, nullptr);
        if (id == kChannelListId) {
            SelectChannel(m_channels->GetSelection());
        } else if (id == kItemListId && m_current >= 0) {
            ShowItemPage(m_items->GetSelection());
            ShowItemHint();
        }
        break;
    // Enter or a tap on an item opens it. A tap on a channel selects it, and Enter on a channel
    // passes focus to the items.
    case kNotifyListEnter:
    case kNotifyListTapped:
        SetStatusText(0, nullptr);
        if (id == kItemListId)
            OpenItem();
        else if (id == kChannelListId && code == kNotifyListTapped)
            SelectChannel(m_channels->GetSelection());
        else if (id == kChannelListId)
            FocusList(m_items);
        break;
    case kNotifyScrollPosition:
        // The bar scrolls the board: its notice carries the board's id, not its own.
        if (id == kBoardId && a >= 1 && m_current >= 0 && m_items->IsVisible()) {
            const int item = std::min<int>(int(a - 1) * kRowsPerPage, m_slots[m_current].itemCount - 1);
            if (item / kRowsPerPage != m_items->GetSelection() / kRowsPerPage)
                ShowItemPage(item);
        }
        break;
    case kNotifyButtonClicked:
        if (id == kBackId)
            GoBack();
        else if (id == kOpenId && m_focusArea == 2)
            OpenItem();
        break;
    default: break;
    }
    // Every user message is reported handled, including codes not listed.
    return 1;
}

int UINetMan::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    switch (code) {
    case notify::kError:
        // Only the fetches of this board: the group's channel list or a channel's items.
        if (!notify::WebFetchFailed(wParam, lParam, m_loading ? 1 : 2))
            break;
        m_busy.Stop();
        if (m_loading) {
            // The channel list did not come: what the device holds is shown instead.
            m_loading = 0;
            LoadGroup();
            FocusList(m_channels);
            // Falls back to channel 0 without fetching; its link is converted first so that
            // ShowItems can find its cache file.
            if (ChannelCount() > 0) {
                m_current = 0;
                feedtext::LinkToAscii(m_group->GetItemLink(0, 0), m_channelLink, kLinkBytes);
                ShowItems(0);
            }
        } else if (m_fetching >= 0 && m_fetching != m_current) {
            // A channel the user has left: the one shown did not fail.
            m_fetching = -1;
            break;
        } else if (m_current >= 0) {
            // The channel's items did not come: the cached ones, if any, are shown.
            ShowItems(m_current);
        }
        m_fetching = -1;
        // After the lists are refilled, whose notifications hide the box. A list that came
        // but could not be kept names the storage.
        SetStatusText(1, home::FetchFailedTip(notify::ErrorNumber(wParam)));
        break;
    case notify::kReadingPage: ServiceHooks::Worker().CancelReadingDownload(); break;
    case notify::kWebContentReady:
        // wParam 1 means the group list arrived. It is reloaded and channel 0 is selected, which
        // may start that channel's item fetch.
        if (wParam == 1) {
            m_busy.Stop();
            m_loading = 0;
            LoadGroup();
            FocusList(m_channels);
            SelectChannel(0);
        } else if (wParam == 2 && !m_loading) {
            // Only a channel of the list; any other index is not ours.
            const int channel = int(lParam);
            if (channel < 0 || channel >= ChannelCount())
                break;
            // The flag is cleared even for a channel not shown, so choosing it later reads the
            // cache without a new fetch.
            m_slots[channel].needsFetch = 0;
            if (channel == m_fetching)
                m_fetching = -1;
            if (channel == m_current) {
                m_busy.Stop();
                ShowItems(channel);
            }
        }
        break;
    // The busy animation is driven by the UI timer's expiry notices.
    case kMsgUiTimerExpired: m_busy.OnTimer(wParam, this); break;
    default: break;
    }
    return 1;
}

void UINetMan::OnTick(uint32_t, uint32_t minute, uint32_t hour)
{
    // Only the hour and minute reach the bottom clock.
    if (m_clock)
        m_clock->SetTime(hour, minute);
}

void UINetMan::StartBusyAnimation(const char16_t* text)
{
    m_busy.Start(this, m_clock, text);
}

void UINetMan::SetStatusText(int show, const char16_t* text)
{
    // show 0 hides the page status; the text is kept in m_status for PaintOverBar.
    feedboard::SetPageStatus(this, &m_status, show, text);
}

// ---- painting --------------------------------------------------------------------------

PageLook UINetMan::Look() const
{
    return home::FullPageLook();
}

void UINetMan::PaintContent(const Painter& painter)
{
    // The divider runs at x 40 from y 5 to the bar top; the repaint rectangles above start at x
    // 41, just right of it.
    painter.DrawLine(40, 5, 40, kBarTop, home::Rgb(156, 204, 244));
}

void UINetMan::PaintOverBar(const Painter& painter)
{
    feedboard::PaintPageStatus(painter, m_status);
}

std::string UINetMan::DescribeState() const
{
    // A space-separated key=value summary. The item count is prefixed with "(hidden)" when the
    // list is hidden, and the scroll range and position appear only when the bar is visible.
    std::string out = "channels loading=" + std::to_string(m_loading) + " fetching=" + std::to_string(IsBusy());
    out += " channel=" + std::to_string(m_current);
    out += " items=" + std::string(m_items->IsVisible() ? "" : "(hidden)") + std::to_string(m_items->GetItemCount());
    out += " item=" + std::to_string(m_items->GetSelection());
    out += " scroll=" + std::string(m_scroll->IsVisible() ? "shown" : "hidden");
    if (m_scroll->IsVisible())
        out += "(" + std::to_string(m_scroll->GetMinimum()) + ".." + std::to_string(m_scroll->GetMaximum()) + "@" +
               std::to_string(m_scroll->GetPosition()) + ")";
    out += " focusarea=" + std::to_string(m_focusArea);
    out += " status=" + (m_status.Text() ? feedboard::Utf8(m_status.Text()) : std::string("-"));
    // Last, since they may hold spaces.
    out += " group=" + feedboard::Utf8(m_owner ? m_owner->GetGroupName() : nullptr);
    out += " channellist=" + feedboard::Rows(m_channels);
    out += " itemlist=" + feedboard::Rows(m_items);
    return out;
}
