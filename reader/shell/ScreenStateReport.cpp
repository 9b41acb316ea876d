#include "ScreenStateReport.h"

#include "ServiceHooks.h"
#include "WorkerRequests.h"
#include "KVMag.h"
#include "KVMagShow.h"
#include "KVPage.h"
#include "KVMain.h"
#include "KVUserReg.h"
#include "ReaderShell.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "platform/PlatformText.h"
#include "platform/StateReport.h"

#include <algorithm>

namespace {

std::string FocusPath(const UIBoard* board)
{
    std::string out;
    const UIBase* focused = board->GetFocusedChild();
    while (focused) {
        plat::AppendListed(out, !out.empty(), "/", std::to_string(focused->GetId()));
        const auto* inner = dynamic_cast<const UIBoard*>(focused);
        focused = inner ? inner->GetFocusedChild() : nullptr;
    }
    return out.empty() ? "-" : out;
}

// The account screen's back key as a person reads it: its caption while the page shows it.
std::string BackKeyCaption(const KVUserReg& account)
{
    const UIButton* back = account.GetBackButton();
    if (!back || !back->GetParent() || !back->GetCaption())
        return "-";
    std::string text;
    plat::Utf16ToUtf8(back->GetCaption(), &text);
    return text.empty() ? "-" : text;
}

// The remarks under the account page's three boxes as the page shows them ("-" for none).
std::string Remarks(const KVUserReg& account)
{
    std::string out;
    for (int line = 2; line < KVUserReg::kLines; ++line) {
        const char16_t* text = account.GetShownLineText(line);
        std::string shown;
        if (text)
            plat::Utf16ToUtf8(text, &shown);
        plat::AppendListed(out, line > 2, "|", shown.empty() ? "-" : shown);
    }
    return out;
}

}  // namespace

std::string DescribeScreens()
{
    ReaderShell& shell = ReaderShell::Instance();
    std::string out = "screen=";
    if (shell.GetViewerScreen())
        out += "viewer";
    else if (shell.GetUserRegScreen())
        out += "account";
    else if (shell.GetMainScreen())
        out += "main";
    else
        out += "none";
    UIBoard* root = UIBoard::GetRoot();
    out += " children=";
    bool first = true;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i) {
        const UIBase* child = root->GetChild(i);
        if (!child || !child->IsVisible())
            continue;
        plat::AppendListed(out, !first, ",", std::to_string(child->GetId()));
        first = false;
    }
    out += " modal=" + std::string(root->GetModalIndex() >= 0 ? "1" : "0");
    out += " focus=" + FocusPath(root);
    // Whether the worker has run everything it was given: a script waits for this instead of
    // counting notices whose number depends on how fast the machine is.
    out += std::string(" worker=") + (ServiceHooks::Worker().IsIdle() ? "idle" : "busy");
    // The viewer: which magazine, and which of its pages is shown (by index, and by the id the
    // page record itself carries) and the tip its status line shows; the account screen: its mode, state and the UI text its message
    // box shows (0 when none).
    if (const KVMagShow* viewer = shell.GetViewerScreen(); viewer && viewer->GetMag()) {
        const KVPage* page = viewer->GetMag()->GetCurrentPage();
        out += " magazine=" + std::to_string(viewer->GetMagazineId()) +
               " page=" + std::to_string(viewer->GetMag()->GetCurrentPageIndex()) +
               " pageid=" + std::to_string(page ? page->GetPageId() : 0) +
               // The tip its status line shows, by number ("-" for none).
               " tip=" + (viewer->IsStatusShown() ? std::to_string(viewer->GetStatusText()) : std::string("-")) +
               // Whether the wait indicator stands in the next button's place.
               " waiting=" + std::to_string(viewer->IsBusyShown()) +
               // The question its message box asks (0 none, 1 quit, 2 pay the refused issue).
               " question=" + std::to_string(int(viewer->GetQuestion()));
        if (viewer->GetQuestion() != KVMagShow::kNoQuestion) {
            std::string asks = plat::Utf16ToUtf8(viewer->GetQuestionText());
            std::replace(asks.begin(), asks.end(), ' ', '_');
            out += " asks=" + asks;
        }
    }
    else if (const auto* account = dynamic_cast<const KVUserReg*>(shell.GetUserRegScreen()))
        out += " mode=" + std::to_string(account->GetMode()) + " accountstate=" + std::to_string(account->GetScreenState()) +
               " message=" + std::to_string(account->GetMessageText()) +
               // What the back key says it does ("-" without a back key on the page).
               " backkey=" + BackKeyCaption(*account) + " remarks=" + Remarks(*account);
    if (KVMain* main = KVMain::GetInstance(); main && shell.GetMainScreen() == main) {
        out += ' ';
        out += main->DescribeState();
    }
    return out;
}
