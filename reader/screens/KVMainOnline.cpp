// The switches between the home screen, the online magazine board, its customisation board
// and the boxes the online board asks for.
#include "KVMain.h"

#include "AllUIMan.h"
#include "AppController.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVMainMenu.h"
#include "MagBoardCommon.h"
#include "MainTop.h"
#include "NewMagBoard.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIDYMessageBox.h"
#include "UINotifyCodes.h"
#include "downUIBoard.h"

#include <algorithm>

using home::AppMode;

namespace {

constexpr uint32_t kOfferBoxId = 5573;
constexpr uint32_t kNoticeBoxId = 5574;
constexpr uint32_t kPriceBoxId = 5575;
// Back from the customisation board (2) or from the download board (1).
constexpr uint32_t kFromCustomize = 2;
constexpr uint32_t kFromDownloads = 1;

}  // namespace

int KVMain::OnListChosen(uint32_t, uint32_t wParam, uint32_t)
{
    const int mode = AppMode();
    if (!m_listBoard || m_onlineBoard || m_screenState != kHome || !TabOf(mode).list)
        return 1;
    m_titlePaint = 1;
    m_screenState = mode;
    if (wParam == 0)
        m_listValue = m_listBoard->GetChosenIndex();
    m_selectedRowId = m_listBoard->GetSelectedMagazineId();
    m_listBoard->SaveViewState();
    AppController::Instance().GetViewState().GetSelection(mode, &m_boardRows);
    LeaveHomeScreen(m_listBoard);
    m_listBoard = nullptr;
    if (m_menu)
        m_menu->Detach();
    uint16_t width = 0, height = 0;
    AppController::Instance().GetScreenSize(&width, &height);
    NewMagBoard::HandOver handOver;
    handOver.pictureList = wParam == 0 ? 1 : 0;
    // The board reads back what the list board handed over.
    handOver.listValue = GetListValue();
    handOver.selectedRowId = GetSelectedRowId();
    // The board registers itself for the worker's answers to the requests it posts.
    m_onlineBoard = NewMagBoard::Make(NewMagBoard::kBoardId, width, height, 0, this, mode - 1, handOver);
    UIBoard::GetRoot()->AddChild(0, 0, m_onlineBoard, 0, 1);
    UIBoard::GetRoot()->SetFocusedChild(m_onlineBoard, 1);
    RepaintBackground();
    return 1;
}

int KVMain::OnOnlineBoardBack(uint32_t, uint32_t wParam, uint32_t)
{
    if (!m_onlineBoard || m_screenState == kCustomize)
        return 1;
    CloseDynamicBox();
    m_screenState = kHome;
    m_titlePaint = 1;
    m_rebuild = 0;
    if (m_menu)
        m_menu->Detach();
    Discard(m_onlineBoard);
    m_onlineBoard = nullptr;
    // The tab of the list the board was opened from is the one shown, on the rows it was
    // left on. A reading download started from the board starts the view state over; when
    // the read failed the home screen is still this one: its mode follows the tab again, so
    // that the strip, the content and the focus agree, and the list keeps its place.
    const int tab = int(std::min<uint32_t>(wParam, 2)) + 1;
    home::SetAppMode(tab);
    ViewState& view = AppController::Instance().GetViewState();
    view.SetSelection(tab, m_boardRows.rows, m_boardRows.value);
    view.SetRowsFocused(tab, m_boardRows.rowsFocused);
    m_top = new MainTop(this);
    m_top->SetNextFocusKey(int16_t(kKeyDown));
    m_top->SetFocusIndex(tab);
    if (m_menu)
        m_menu->Attach();
    // The new list board asks for its categories again and restores its rows: that is the
    // refresh after the online board.
    m_listBoard = MakeListBoard();
    CreateCornerButtons();
    AddHomeBoards();
    UIBoard::GetRoot()->SetFocusedChild(m_listBoard, 1);
    RepaintBackground();
    return 1;
}

// The customisation board is on the screen in the online board's place.
int KVMain::OnCustomizeShown(uint32_t, uint32_t, uint32_t)
{
    if (!m_onlineBoard || m_screenState == kCustomize)
        return 1;
    EnterCustomizeState();
    if (m_menu)
        m_menu->Detach();
    return 1;
}

int KVMain::OnBoardLeft(uint32_t, uint32_t wParam, uint32_t lParam)
{
    UIBoard* root = UIBoard::GetRoot();
    if (wParam == kFromCustomize && lParam == 0) {
        if (m_screenState != kCustomize || !m_onlineBoard)
            return 1;
        m_screenState = m_savedState;
        // Resume drops the customisation board (the online board owns it) and takes the
        // worker's notifications again; it then refreshes the price, size and the screen.
        root->AddChild(0, 0, m_onlineBoard, 0, 1);
        root->SetFocusedChild(m_onlineBoard, 1);
        if (m_menu)
            m_menu->Detach();
        m_onlineBoard->Resume();
        root->InvalidateRect(5, 300, 230, 40);
        return 1;
    }
    if (wParam != kFromDownloads || m_screenState != kHome)
        return 1;
    if (m_downloadBoard) {
        Discard(m_downloadBoard);
        m_downloadBoard = nullptr;
    } else {
        EventRouter::Instance().ClearHandler(EventRouter::Instance().GetHandler());
    }
    m_rebuild = 0;
    if (m_menu)
        m_menu->Attach();
    if (!m_listBoard)
        m_listBoard = MakeListBoard();
    RemoveHomeBoards();
    AddHomeBoards();
    if (m_listBoard && !m_listBoard->GetParent())
        root->AddChild(GetBuildTable().contentX, GetBuildTable().contentY, m_listBoard, 0, 1);
    if (m_top && m_top->FindFocusedTab() >= 0)
        root->SetFocusedChild(m_top, 1);
    else if (m_listBoard)
        root->SetFocusedChild(m_listBoard, 1);
    RepaintBackground();
    return 1;
}

// The offers of a magazine, a notice, or the price question of a charged magazine; the box stands over the disabled online board.
int KVMain::OnBoxAsked(uint32_t code, uint32_t, uint32_t)
{
    if (!m_onlineBoard || m_dynamicBox)
        return 1;
    uint32_t values[4] = {};
    uint32_t id = kPriceBoxId;
    uint8_t kind = UIDYMessageBox::kTwoButtons;
    const char16_t* text = m_onlineBoard->GetPriceConfirmText();
    if (code == screenmsg::kOffersAsked) {
        id = kOfferBoxId;
        kind = UIDYMessageBox::kOffers;
        text = home::TipText(int(tip::kOffers));
        // Three offers (3, 6 and 12 issues) and the single issue's price.
        PriceRecord price;
        if (m_onlineBoard->HasRecord() && magboard::CopyPriceRecord(m_onlineBoard->GetRecord().titleId, &price)) {
            values[0] = price.value16;
            values[1] = price.value20;
            values[2] = price.value24;
            values[3] = magboard::PriceWord(price);
        }
    } else if (code == screenmsg::kNoticeAsked) {
        id = kNoticeBoxId;
        kind = UIDYMessageBox::kOneButton;
    }
    m_dialogOpen = 1;
    m_boxHandler = m_onlineBoard;
    m_dynamicBox = new UIDYMessageBox(id, this, kind, text, code == screenmsg::kOffersAsked ? values : nullptr);
    m_dynamicBox->SetButtonImages(home::Skin(201), home::Skin(200), home::Skin(204), home::Skin(203),
                                  home::Skin(202));
    UIBoard* root = UIBoard::GetRoot();
    root->AddChild(0, m_onlineBoard->GetGeometry().boxTop, m_dynamicBox, 0, 1);
    m_dynamicBox->CreateButtons();
    root->SetFocusedChild(m_dynamicBox, 1);
    if (code != screenmsg::kNoticeAsked)
        m_onlineBoard->SetEnabled(0);
    root->RedrawAll();
    return 1;
}

void KVMain::CloseDynamicBox()
{
    if (!m_dynamicBox)
        return;
    Discard(m_dynamicBox);
    m_dynamicBox = nullptr;
    m_dialogOpen = 0;
    m_boxHandler = nullptr;
}

int KVMain::OnBoxAnswered(uint32_t code, uint32_t wParam, uint32_t)
{
    if (!m_dynamicBox || wParam != m_dynamicBox->GetId())
        return 1;
    const int checked = m_dynamicBox->GetCheckedIndex();
    CloseDynamicBox();
    if (!m_onlineBoard)
        return 1;
    UIBoard* root = UIBoard::GetRoot();
    m_onlineBoard->SetEnabled(1);
    root->SetFocusedChild(m_onlineBoard, 1);
    EventRouter::Instance().SetHandler(m_onlineBoard);
    root->RedrawAll();
    // The first button answers for the board: the flag request of the accepted magazine,
    // or the offer checked in the offer box.
    if (code == screenmsg::kBoxFirst && wParam == kPriceBoxId)
        m_onlineBoard->RequestMagazineFlag();
    else if (code == screenmsg::kBoxFirst && wParam == kOfferBoxId)
        m_onlineBoard->ChooseOffer(checked);
    return 1;
}
