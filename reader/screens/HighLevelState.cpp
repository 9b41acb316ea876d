// The option and form pages described for the headless script's state step: the options
// and whether they were saved, the help group on show, the form's message and boxes.
#include "HighLevel.h"

#include "BottomTimer.h"
#include "KVEditor.h"
#include "PlatformText.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "HomeCommon.h"
#include "UIList.h"
#include "UIStatus.h"
#include "platform/StateReport.h"

using home::Utf8;

namespace {

int Shown(const UIBase* control)
{
    return control && control->IsVisible() ? 1 : 0;
}

}  // namespace

std::string HighLevel::DescribeState() const
{
    std::string out = "form variant=" + std::to_string(m_variant);
    out += " leftsoft=" + std::to_string(Shown(m_leftSoft) && m_leftSoft->IsEnabled() ? 1 : 0);
    out += " clockstrip=" + (m_clock ? Utf8(m_clock->GetText()) : std::string("-"));
    switch (m_variant) {
    case kSettings: {
        out += " options=";
        for (int i = 0; i < kOptions; ++i)
            plat::AppendListed(out, i, ",", std::string(m_options[i] ? std::to_string(m_options[i]->GetState()) : "-"));
        out += " changed=" + std::to_string(m_changed);
        out += " saved=" + (Shown(m_savedNote) ? Utf8(m_savedNote->GetLabel(0)) : std::string("-"));
        break;
    }
    case kHelp: {
        out += " topic=" + std::to_string(m_topics ? m_topics->GetSelection() : -1);
        out += " group=" + std::to_string(m_shownGroup);
        // The text blocks on show, by their place in the block table.
        out += " blocks=";
        int any = 0;
        for (int i = 0; i < kBlocks; ++i)
            if (Shown(m_blocks[i]))
                plat::AppendListed(out, any++, ",", std::to_string(i));
        break;
    }
    case kRecommend: {
        KVEditor& editor = KVEditor::GetInstance();
        out += " sent=" + std::to_string(m_sent) + " message=" + std::to_string(m_messageTip);
        out += " inputbutton=" + std::to_string(m_inputButton ? 1 : 0) + " inputmenu=" + std::to_string(m_menuOpen);
        out += " boxes=" + std::to_string(m_boxesShown) + " keyboard=" + std::to_string(editor.GetFocusIndex());
        // Last, since typed texts may hold spaces.
        // The editor hands out one buffer: each text is copied before the next is asked for.
        out += " name=" + Utf8(editor.GetText(0));
        out += " number=" + Utf8(editor.GetText(1));
        break;
    }
    default: break;
    }
    return out;
}
