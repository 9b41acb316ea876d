// The screen-switch messages of the main screens, one handler per group. A later board adds
// its rows here.
#include "KVMain.h"

#include "EventCodes.h"
#include "NewMagBoard.h"

const KVMain::SwitchRow KVMain::kSwitchRows[] = {
    {screenmsg::kListChosen, screenmsg::kListChosen, &KVMain::OnListChosen},
    {screenmsg::kOnlineBoardBack, screenmsg::kOnlineBoardBack, &KVMain::OnOnlineBoardBack},
    {screenmsg::kBoardLeft, screenmsg::kBoardLeft, &KVMain::OnBoardLeft},
    {screenmsg::kCustomizeShown, screenmsg::kCustomizeShown, &KVMain::OnCustomizeShown},
    {screenmsg::kOpenChannels, screenmsg::kChannelsBack, &KVMain::OnChannelManager},
    {screenmsg::kArticleOpen, screenmsg::kViewerBack, &KVMain::OnArticle},
    {screenmsg::kEdgeRight, screenmsg::kEdgeLeft, &KVMain::OnEdgeTab},
    {screenmsg::kFormBack, screenmsg::kFormBack, &KVMain::OnFormBack},
    {screenmsg::kOffersAsked, screenmsg::kPriceAsked, &KVMain::OnBoxAsked},
    {screenmsg::kBoxFirst, screenmsg::kBoxSecond, &KVMain::OnBoxAnswered},
    {screenmsg::kMessageChosen, screenmsg::kMessageChosen, &KVMain::OnMessageChosen},
    {screenmsg::kQuitAsked, screenmsg::kQuitAsked, &KVMain::OnExitAsked},
    {screenmsg::kAccountAsked, screenmsg::kAccountAsked, &KVMain::OnAccountAsked},
    {notify::kReadingPage, notify::kReadingPage, &KVMain::OnReadingPage},
};

const KVMain::SwitchRow* KVMain::FindSwitchRow(uint32_t code)
{
    for (const SwitchRow& row : kSwitchRows)
        if (code >= row.first && code <= row.last)
            return &row;
    return nullptr;
}

int KVMain::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    DeleteDiscarded();
    // While a box of the manager is up, what is not one of the rows below (the worker's notices,
    // a cover or a price for the online board, the busy indicator's timer) still belongs to
    // the board under the box, or it would be lost. A reading page keeps its own row.
    if (m_boxHandler && (m_exitBox || m_dynamicBox) && !FindSwitchRow(code))
        return m_boxHandler->HandleSysMsg(code, wParam, lParam, tick);
    // A screen the build does not have: its messages change nothing.
    if (const SwitchRow* row = FindSwitchRow(code))
        return IsServed(code) ? (this->*row->handler)(code, wParam, lParam) : 1;
    if (code == kMsgUiTimerExpired)
        StepBusyAnimation();
    return 1;
}
