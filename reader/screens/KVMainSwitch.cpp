// The screen-switch messages of the main screens, one handler per group. A later board adds
// its rows here.
#include "KVMain.h"

#include "EventCodes.h"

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

const uint32_t KVMain::kSwitchRowCount = sizeof(kSwitchRows) / sizeof(kSwitchRows[0]);

int KVMain::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    DeleteDiscarded();
    // While a box of the manager is up, what is not a screen switch (the worker's notices,
    // the busy indicator's timer) still belongs to the board under the box.
    const int switchMessage = code >= screenmsg::kFirst && code <= screenmsg::kLast;
    if (m_boxHandler && (m_exitBox || m_dynamicBox) && !switchMessage)
        return m_boxHandler->HandleSysMsg(code, wParam, lParam, tick);
    for (uint32_t i = 0; i < kSwitchRowCount; ++i) {
        const SwitchRow& row = kSwitchRows[i];
        // A screen the build does not have: its messages change nothing.
        if (code >= row.first && code <= row.last)
            return IsServed(code) ? (this->*row.handler)(code, wParam, lParam) : 1;
    }
    if (code == kMsgUiTimerExpired)
        StepBusyAnimation();
    return 1;
}
