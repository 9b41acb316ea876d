// The reduced option pages described for the headless script's state step: the topic on
// show, the options and whether they were saved, the account rows.
#include "HighLevelReduced.h"

#include "BottomTimer.h"
#include "HomeCommon.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIList.h"
#include "UIStatus.h"
#include "platform/StateReport.h"

std::string HighLevelReduced::DescribeState() const
{
    const auto shown = [](const UIBase* control) { return control && control->IsVisible() ? 1 : 0; };
    std::string out = "form reduced topic=" + std::to_string(GetTopic());
    out += " leftsoft=" + std::to_string(shown(m_leftSoft) && m_leftSoft->IsEnabled() ? 1 : 0);
    out += " clockstrip=" + (m_clock ? home::Utf8(m_clock->GetText()) : std::string("-"));
    out += " options=";
    for (int i = 0; i < m_optionCount; ++i)
        plat::AppendListed(out, i, ",", std::string(shown(m_options[i]) ? std::to_string(m_options[i]->GetState()) : "-"));
    out += " changed=" + std::to_string(m_changed);
    out += " saved=" + std::string(shown(m_savedNote) ? "1" : "0");
    out += " explanation=" + std::to_string(shown(m_explanation));
    // Last, since the rows hold spaces.
    out += " account=" + (shown(m_accountList) ? home::Rows(m_accountList) : std::string("-"));
    return out;
}
