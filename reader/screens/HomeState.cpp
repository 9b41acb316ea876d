// The home screen described as one line of text, for the headless script's state step.
#include "AllUIMan.h"
#include "AppController.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "MainTop.h"
#include "PlatformText.h"
#include "UIList.h"
#include "UIScrollBar.h"
#include "downUIBoard.h"

namespace {

std::string Utf8(const char16_t* text)
{
    return text ? plat::Utf16ToUtf8(std::u16string_view(text)) : std::string();
}

std::string Rows(const UIList* list)
{
    std::string out;
    for (int i = 0; list && i < list->GetItemCount(); ++i)
        out += (i ? "|" : "") + Utf8(list->GetItemText(i));
    return out;
}

std::string HiddenMark(const UIList* list)
{
    return list && list->IsVisible() ? "" : "(hidden)";
}

}  // namespace

std::string AllUIMan::DescribeState() const
{
    std::string out = "list mode=" + std::to_string(m_mode);
    out += " categories=" + std::to_string(m_categoryList->GetItemCount());
    out += " category=" + std::to_string(m_categoryList->GetSelection());
    out += " pictures=" + HiddenMark(m_pictureList) + Rows(m_pictureList);
    out += " first=" + std::to_string(m_first) + " row=" + std::to_string(m_pictureList->GetSelection());
    for (int i = 0; i < 2; ++i)
        out += " details" + std::to_string(i + 1) + "=" + HiddenMark(m_details[i]) + Rows(m_details[i]);
    out += " items=" + HiddenMark(m_itemList) + std::to_string(m_itemList->GetItemCount());
    out += " item=" + std::to_string(m_itemList->GetSelection()) + " page=" + std::to_string(m_itemPage);
    out += " scroll=" + std::string(m_scroll->IsVisible() ? "shown" : "hidden");
    if (m_scroll->IsVisible())
        out += "(" + std::to_string(m_scroll->GetMinimum()) + ".." + std::to_string(m_scroll->GetMaximum()) + "@" +
               std::to_string(m_scroll->GetPosition()) + ")";
    out += " status=" + (m_statusShown ? Utf8(m_statusText) : std::string("-"));
    return out;
}

std::string KVMain::DescribeState() const
{
    std::string out = "home state=" + std::to_string(m_screenState);
    out += " tab=" + std::to_string(AppController::Instance().GetViewState().GetAppMode());
    if (m_top)
        out += " activetab=" + std::to_string(m_top->GetFocusIndex());
    out += " switches=" + std::to_string(m_switches);
    out += " listvalue=" + std::to_string(m_listValue) + " rowid=" + std::to_string(m_selectedRowId);
    out += " dialog=" + std::to_string(m_dialogOpen);
    if (m_menu) {
        out += std::string(" menu=") + (m_menu->IsMenuOpen() ? "open" : "closed");
        out += " onlineitem=" + std::to_string(m_menu->GetOnlineItem());
        out += " clock=" + Utf8(m_menu->GetClockText());
        out += " busy=" + std::to_string(m_menu->GetBusyState());
    }
    out += " online=" + std::to_string(AppController::Instance().GetSettings().onlineState);
    if (m_listBoard && m_listBoard->GetParent())
        out += " | " + m_listBoard->DescribeState();
    if (const auto* downloads = dynamic_cast<const downUIBoard*>(m_downloadBoard); downloads && downloads->GetParent())
        out += " | " + downloads->DescribeState();
    return out;
}
