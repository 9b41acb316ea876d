// The download board's system-message page: the cached message list, fetched again when
// the page is shown, and the choice of a message, which the screen manager opens.
#include "TextIds.h"
#include "downUIBoard.h"

#include "DownloadBoardHost.h"
#include "KVScreenImage.h"
#include "DownloadBoardParts.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "ServiceHooks.h"
#include "SystemMessages.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "UIStatus.h"
#include "WorkerRequests.h"
#include "platform/StateReport.h"

using namespace dlboard;
using home::Utf8;

namespace {

constexpr char kListQuery[] = "MSGLIST";
constexpr uint32_t kListQueryKind = 11;

// The link as the 8-bit id the service knows: printable ASCII only, with its terminator in
// the buffer. Anything else (empty, too long, other characters) is refused, so no cut or
// changed id is ever asked for.
int CopyMessageId(const char16_t* link, char* out, uint32_t capacity)
{
    if (!link || !link[0])
        return 0;
    uint32_t n = 0;
    for (; link[n]; ++n) {
        if (n + 1 >= capacity || link[n] <= u' ' || link[n] > u'~')
            return 0;
    }
    for (uint32_t i = 0; i < n; ++i)
        out[i] = char(link[i]);
    out[n] = 0;
    return 1;
}

}  // namespace

// Menu row 0: the list is fetched again (or found fresh in its cache). A list the device
// can show now is shown at once; one that has to come first is shown when the fetch ends,
// the busy animation running meanwhile over a page that keeps nothing of the one before.
void downUIBoard::RequestMessages()
{
    if (!GetSystemMessages()) {
        ShowMessagePage();
        return;
    }
    EventRouter::Instance().SetHandler(this);
    const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContent, kListQuery,
                                                              kListQueryKind << 16, 3);
    if (answer != WorkerRequests::kTaken) {
        ShowMessagePage();
        return;
    }
    ClearPage();
    RepaintRoot(m_layout.contentRepaint);
    m_awaitingMessages = 1;
    StartBusyAnimation(TipText(tip::kLoading));
}

void downUIBoard::ClearPage()
{
    HideAccountControls();
    HideDownloadControls();
    HideMessageControls();
    m_pageKind = kPageNone;
    UpdateStatus();
}

void downUIBoard::HideMessageControls()
{
    if (m_messageList)
        RemoveChild(m_messageList, 0, 0);
    if (m_messageScroll)
        RemoveChild(m_messageScroll, 0, 0);
}

void downUIBoard::ShowMessagePage()
{
    ClearPage();
    const SystemMessageHooks* hooks = GetSystemMessages();
    if (hooks && !m_messages && hooks->makeSource)
        m_messages = hooks->makeSource();
    const int count = m_messages ? m_messages->Reload() : 0;
    if (!m_messageList) {
        m_messageList = new UIList(kMessageListId, 145, 220, 0, 0, UIList::kIconLeft);
        const TextStyle style{12, 0, 65, 80, 123, 0};
        m_messageList->SetTextStyle(&style);
        m_messageList->SetItemHeight(int16_t(220 / kMessageRowsPerPage));
        m_messageList->SetHighlightColours(MakeColour(132, 188, 255), MakeColour(204, 204, 204));
        m_messageList->SetPrevFocusKey(int16_t(kKeyLeft));
        m_messageScroll = new UIScrollBar(kMessageScrollId, 1, 1);
        m_messageScroll->SetExtent(LayoutSize{12, 251});
        m_messageScroll->SetTarget(m_messageList);
        m_messageScroll->SetStep(1);
        m_messageScroll->SetPageSize(1);
    }
    while (m_messageList->GetItemCount() > 0)
        m_messageList->RemoveItem(0);
    m_messageList->SetFirstVisible(0, 0);
    m_messageList->SetPage(0);
    for (int row = 0; row < count; ++row) {
        const char16_t* title = m_messages->GetTitle(row);
        m_messageList->AddItem(title && title[0] ? title : u" ", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (m_messageList->GetItemCount() > 0) {
        AddChild(65, 10, m_messageList, 0, 1);
        if (count > kMessageRowsPerPage) {
            const int pages = (count + kMessageRowsPerPage - 1) / kMessageRowsPerPage;
            m_messageScroll->SetRange(1, uint16_t(pages));
            AddChild(216, 3, m_messageScroll, 0, 1);
        }
        // The row kept by the manager; one outside the list (it has shrunk) starts at the top.
        SelectMessageRow(m_messageSelection >= 0 && m_messageSelection < count ? m_messageSelection : 0);
    }
    RepaintRoot(m_layout.contentRepaint);
}

void downUIBoard::SelectMessageRow(int row)
{
    m_messageSelection = row;
    const int page = row / kMessageRowsPerPage;
    m_messageList->SetSelection(row, 0);
    m_messageList->SetFirstVisible(page * kMessageRowsPerPage, 0);
    m_messageList->SetPage(int16_t(page));
    if (m_messageScroll->GetParent())
        m_messageScroll->SetPosition(uint16_t(page + 1));
    m_messageList->Invalidate();
}

void downUIBoard::FocusMessageList()
{
    if (m_messageList && m_messageList->GetParent() == this)
        SetFocusedChild(m_messageList, 0);
}

int downUIBoard::OnMessageNotify(uint32_t code, uint32_t a)
{
    switch (code) {
    case kNotifyListSelChanged:
        if (int(a) < m_messageList->GetItemCount()) {
            m_messageSelection = int(a);
            if (m_messageScroll->GetParent())
                m_messageScroll->SetPosition(uint16_t(a / kMessageRowsPerPage + 1));
        }
        return 1;
    case kNotifyListEnter:
        ChooseMessage(m_messageList->GetSelection());
        return 1;
    case kNotifyListTapped:
        ChooseMessage(int(a));
        return 1;
    default:
        return 1;
    }
}

void downUIBoard::OnMessageScroll(uint32_t position)
{
    const int count = m_messageList->GetItemCount();
    const int row = (int(position) - 1) * kMessageRowsPerPage;
    if (position < 1 || row >= count || row / kMessageRowsPerPage == m_messageSelection / kMessageRowsPerPage)
        return;
    SelectMessageRow(row);
}

// The id goes to the manager through the link buffer; a row outside the list is ignored and
// a link that is no id the service could have sent is refused with the failure tip.
void downUIBoard::ChooseMessage(int row)
{
    if (!m_messages || row < 0 || row >= m_messages->GetCount() || row >= m_messageList->GetItemCount())
        return;
    if (!CopyMessageId(m_messages->GetLink(row), m_link, kLinkBufferSize)) {
        m_link[0] = 0;
        SetStatusText(1, TipText(tip::kFetchFailed));
        return;
    }
    m_messageSelection = row;
    HandOver(screenmsg::kMessageChosen, 0, 0);
}

// A failed fetch of the list: whatever the cache still holds is shown, with the tip (the
// storage's when it refused the list that came). Another screen's fetch (an article's
// picture) is none of this board's.
void downUIBoard::OnWebFetchFailed(uint32_t kind, uint32_t error)
{
    if (kind != kListQueryKind)
        return;
    StopBusy();
    const int awaited = m_awaitingMessages;
    m_awaitingMessages = 0;
    if (GetMenuRow() != kRowMessages || !GetSystemMessages())
        return;
    if (awaited)
        ShowMessagePage();
    SetStatusText(1, home::FetchFailedTip(error));
}

std::string downUIBoard::DescribeMessages() const
{
    std::string out = "messages=";
    if (!m_messageList || m_messageList->GetParent() != this) {
        out += "(hidden)";
    } else {
        for (int i = 0; i < m_messageList->GetItemCount(); ++i)
            plat::AppendListed(out, i, "|", Utf8(m_messageList->GetItemText(i)));
    }
    out += " msgrow=" + std::to_string(m_messageSelection);
    if (m_messageList && m_messageList->GetParent() == this)
        out += " msgfirst=" + std::to_string(m_messageList->GetFirstVisible());
    out += " msgscroll=";
    if (m_messageScroll && m_messageScroll->GetParent() == this)
        out += std::to_string(m_messageScroll->GetMinimum()) + ".." + std::to_string(m_messageScroll->GetMaximum()) +
               "@" + std::to_string(m_messageScroll->GetPosition());
    else
        out += "hidden";
    out += " msgstatus=" + (m_statusBoxShown && m_statusBoxText ? Utf8(m_statusBoxText) : std::string("-"));
    return out;
}
