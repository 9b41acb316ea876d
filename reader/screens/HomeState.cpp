// The home screen described as one line of text, for the headless script's state step.
#include "AllUIMan.h"
#include "AppController.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "MainTop.h"
#include "CustomizePerSon.h"
#include "HighLevel.h"
#include "NewMagBoard.h"
#include "SharedByte.h"
#include "UIDYMessageBox.h"
#include "HomeCommon.h"
#include "SystemMessages.h"
#include "UICheckBox.h"
#include "UIList.h"
#include "UIScrollBar.h"
#include "downUIBoard.h"
#include "platform/StateReport.h"

using home::Rows;
using home::Utf8;

namespace {

// Gives "(hidden)" for a list that is missing or not visible and an empty string for a visible
// one, so the mark comes right before that list's rows in the state line.
std::string HiddenMark(const UIList* list)
{
    return list && list->IsVisible() ? "" : "(hidden)";
}

// Builds the online magazine board's part of the state line as space-separated key=value pairs.
// The customisation part is added only while a customisation board exists, and the issue rows only
// when the board has a list.
std::string DescribeOnlineBoard(const NewMagBoard& board)
{
    std::string out = "mag kind=" + std::to_string(board.GetListKind());
    out += " index=" + std::to_string(board.GetSelectedIndex());
    // With no record loaded, the magazine id reads 0.
    out += " magid=" + std::to_string(board.HasRecord() ? board.GetRecord().titleId : 0);
    out += " title=" + Utf8(board.GetTitleText()) + " titleshown=" + Utf8(board.ShownTitle().c_str());
    out += " price=" + Utf8(board.GetPriceText());
    out += " size=" + Utf8(board.GetSizeText());
    out += " cover=" + std::to_string(board.HasCover()) + " magbusy=" + std::to_string(board.IsBusy());
    // The board's cover source picks the label: 0 "-", 1 "list", 2 "fetched".
    static const char* const kSources[] = {"-", "list", "fetched"};
    out += " coverfrom=" + std::string(kSources[board.GetCoverSource()]);
    // The message text is printed only while the message is shown; otherwise the value is "-".
    out += " message=" + (board.IsMessageShown() ? Utf8(board.GetMessage()) : std::string("-"));
    out += " charge=" + std::to_string(board.GetPendingCharge());
    if (board.GetList())
        out += " issues=" + Rows(board.GetList());
    if (const CustomizePerSon* custom = board.GetCustomizeBoard()) {
        out += " custom=state" + std::to_string(custom->GetState()) + ",edition" + std::to_string(custom->GetEdition());
        out += ",sections" + std::to_string(custom->GetSections().size());
        out += ",confirm" + std::to_string(custom->IsConfirmationOpen());
        // Rows of the list on screen, each "+" checked or "-" unchecked.
        const UICheckBox* rows = custom->GetState() == CustomizePerSon::kInSection ? custom->GetItemList()
                                                                                  : custom->GetSectionList();
        out += " customrows=";
        // When neither list exists the loop never runs and "customrows=" stays empty. Each row
        // goes through plat::AppendListed with its index and "|" as the separator, as its check
        // mark followed by its text.
        for (int i = 0; rows && i < rows->GetItemCount(); ++i)
            plat::AppendListed(out, i, "|", std::string(rows->IsItemChecked(i) ? "+" : "-") + Utf8(rows->GetItemText(i)));
    }
    return out;
}

}  // namespace

// Describes the list board: its mode, the category count and selection, the picture rows with
// their hidden mark, the first-row offset and selected row, each detail list, the item list, the
// scroll bar and the status line.
std::string AllUIMan::DescribeState() const
{
    std::string out = "list mode=" + std::to_string(m_mode);
    out += " categories=" + std::to_string(m_categoryList->GetItemCount());
    out += " category=" + std::to_string(m_categoryList->GetSelection());
    out += " pictures=" + HiddenMark(m_pictureList) + Rows(m_pictureList);
    out += " first=" + std::to_string(m_first) + " row=" + std::to_string(m_pictureList->GetSelection());
    // Only the detail lists that exist are reported, and their labels count from 1 ("details1",
    // "details2").
    for (int i = 0; i < 2; ++i)
        if (m_details[i])
            out += " details" + std::to_string(i + 1) + "=" + HiddenMark(m_details[i]) + Rows(m_details[i]);
    out += " items=" + HiddenMark(m_itemList) + std::to_string(m_itemList->GetItemCount());
    out += " item=" + std::to_string(m_itemList->GetSelection()) + " page=" + std::to_string(m_itemPage);
    out += " scroll=" + std::string(m_scroll->IsVisible() ? "shown" : "hidden");
    // The scroll range is printed only while the bar is visible, as (minimum..maximum@position),
    // e.g. "(0..12@3)".
    if (m_scroll->IsVisible())
        out += "(" + std::to_string(m_scroll->GetMinimum()) + ".." + std::to_string(m_scroll->GetMaximum()) + "@" +
               std::to_string(m_scroll->GetPosition()) + ")";
    // The status value is "-" unless the status line is shown.
    out += " status=" + (m_statusShown ? Utf8(m_statusText) : std::string("-"));
    return out;
}

// Starts with the manager's own fields, then adds each board that exists after " | ", so the line
// grows with every screen that is open.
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
    // The online state is read from the shared settings through LoadShared.
    out += " online=" + std::to_string(LoadShared(AppController::Instance().GetSettings().onlineState));
    // The offer fields need a dynamic box that has an offer list. The box's id and text are
    // printed for any dynamic box.
    if (m_dynamicBox && m_dynamicBox->GetOfferList())
        out += " offerchecked=" + std::to_string(m_dynamicBox->GetCheckedIndex()) +
               " offerrow=" + std::to_string(m_dynamicBox->GetOfferList()->GetSelection());
    if (m_dynamicBox)
        out += " box=" + std::to_string(m_dynamicBox->GetId()) + ":" + Utf8(m_dynamicBox->GetText());
    // The list board counts only while it has a parent, that is while it is on the root board. A
    // list board held for another tab is left out. The download board at the end follows the same
    // rule.
    if (m_listBoard && m_listBoard->GetParent())
        out += " | " + m_listBoard->DescribeState();
    if (m_onlineBoard)
        out += " | " + DescribeOnlineBoard(*m_onlineBoard);
    // The form board is described only when dynamic_cast shows it is a HighLevel.
    if (const auto* form = dynamic_cast<const HighLevel*>(m_formBoard))
        out += " | " + form->DescribeState();
    // The RSS part comes from DescribeRss, and no separator is added before it here.
    out += DescribeRss();
    if (const downUIBoard* downloads = m_downloadBoard; downloads && downloads->GetParent())
        out += " | " + downloads->DescribeState() + " " + downloads->DescribeMessages();
    // The viewer is described only when system-message hooks are installed, a viewer board exists,
    // and the hooks provide describeViewer.
    if (const SystemMessageHooks* hooks = GetSystemMessages(); hooks && m_viewerBoard && hooks->describeViewer)
        out += " | " + hooks->describeViewer(m_viewerBoard);
    return out;
}
