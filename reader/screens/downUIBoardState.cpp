// The download board described as text, for the headless script's state step.
#include "downUIBoard.h"

#include "HomeCommon.h"
#include "UIButton.h"
#include "UIList.h"
#include "UIScrollBar.h"
#include "UIStatus.h"
#include "platform/StateReport.h"

using home::Utf8;

namespace {

// Line breaks and spaces would end a field of the state line.
std::string OneWord(std::string text)
{
    for (char& c : text)
        if (c == ' ' || c == '\r' || c == '\n')
            c = '_';
    return text;
}

}  // namespace

std::string downUIBoard::DescribeState() const
{
    std::string out = "downloads page=" + std::to_string(m_pageKind) + " menurow=" + std::to_string(GetMenuRow());
    std::string rows, ids, shown;
    for (int i = 0; i < GetRowCount(); ++i) {
        plat::AppendListed(rows, i, "|", OneWord(Utf8(m_items->GetItemText(i))));
        plat::AppendListed(ids, i, ",", std::to_string(GetRowId(i)));
        // What the row shows of its title: all of it, or its start with the cut mark.
        plat::AppendListed(shown, i, "|", OneWord(Utf8(m_items->ShownText(i).c_str())));
    }
    out += " rows=" + (rows.empty() ? std::string("-") : rows) + " ids=" + (ids.empty() ? std::string("-") : ids);
    out += " shownrows=" + (shown.empty() ? std::string("-") : shown);
    out += " selected=" + std::to_string(m_selected) + " running=" + std::to_string(m_runningRow);
    out += " downloading=" + std::to_string(m_downloadState);
    std::string buttons;
    for (uint32_t i = 0; IsDetailBoardShown() && i < m_detail->GetChildCount(); ++i)
        plat::AppendListed(buttons, i, ",", std::to_string(m_detail->GetChild(i)->GetId()));
    out += " buttons=" + (buttons.empty() ? std::string("-") : buttons);
    // The detail buttons drawn with their focused face.
    std::string lit;
    for (uint32_t i = 0; IsDetailBoardShown() && i < m_detail->GetChildCount(); ++i)
        if (m_detail->GetChild(i)->IsFocused())
            plat::AppendListed(lit, !lit.empty(), ",", std::to_string(m_detail->GetChild(i)->GetId()));
    out += " lit=" + (lit.empty() ? std::string("-") : lit);
    out += " scroll=" + std::string(m_scroll->GetParent() ? "shown" : "hidden");
    if (m_scroll->GetParent())
        out += "(" + std::to_string(m_scroll->GetMinimum()) + ".." + std::to_string(m_scroll->GetMaximum()) + "@" +
               std::to_string(m_scroll->GetPosition()) + ")";
    out += " name=" + OneWord(Utf8(m_statusName)) + " size=" + OneWord(Utf8(m_statusSize)) +
           " progress=" + OneWord(Utf8(m_statusProgress));
    out += " cover=" + std::to_string(m_cover ? m_coverId : 0);
    if (m_account && m_account->GetParent()) {
        std::string lines;
        for (int i = 0; i < m_account->GetItemCount(); ++i)
            plat::AppendListed(lines, i, "|", OneWord(Utf8(m_account->GetItemText(i))));
        out += " account=" + lines;
        out += " accountbuttons=" + std::to_string(m_password->IsEnabled()) + std::to_string(m_mobile->IsEnabled());
    }
    out += " statusbox=" + (m_statusBoxShown ? OneWord(Utf8(m_statusBoxText)) : std::string("-"));
    // What the status line shows, item by item, and the item list's own rows (a page may
    // list what the board keeps no ids for).
    std::string status;
    for (int i = 0; m_status && i < m_status->GetItemCount(); ++i) {
        const char16_t* label = m_status->GetLabel(i);
        const char16_t* value = m_status->GetValue(i);
        plat::AppendListed(status, i, "|", OneWord(Utf8(label ? label : u"")) + ":" + OneWord(Utf8(value ? value : u"")));
    }
    out += " statusline=" + status;
    std::string listed;
    for (int i = 0; m_items && i < m_items->GetItemCount(); ++i)
        plat::AppendListed(listed, i, "|", OneWord(Utf8(m_items->GetItemText(i))));
    out += " listed=" + (listed.empty() ? std::string("-") : listed);
    return out;
}
