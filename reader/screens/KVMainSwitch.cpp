// The screen-switch messages of the main screens, one handler per group. A later board adds
// its rows here.
#include "KVMain.h"

#include "NewMagBoard.h"

const KVMain::SwitchRow KVMain::kSwitchRows[] = {
    {8520, 8520, &KVMain::OnListChosen},
    {8521, 8521, &KVMain::OnOnlineBoardBack},
    {8525, 8525, &KVMain::OnBoardLeft},
    {8528, 8528, &KVMain::OnCustomizeShown},
    {8523, 8524, &KVMain::OnChannelManager},
    {8526, 8527, &KVMain::OnArticle},
    {8531, 8532, &KVMain::OnEdgeTab},
    {8533, 8533, &KVMain::OnFormBack},
    {8539, 8541, &KVMain::OnBoxAsked},
    {8542, 8543, &KVMain::OnBoxAnswered},
    {8544, 8544, &KVMain::OnMessageChosen},
    {8546, 8546, &KVMain::OnExitAsked},
    {8547, 8547, &KVMain::OnAccountAsked},
    {0x300A, 0x300A, &KVMain::OnReadingPage},
};

const uint32_t KVMain::kSwitchRowCount = sizeof(kSwitchRows) / sizeof(kSwitchRows[0]);

int KVMain::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    DeleteDiscarded();
    // A box over the online board holds the registration: what the worker tells meanwhile
    // (a cover, a price) is the board's, or it would be lost. A reading page keeps its rule.
    if (m_dynamicBox && m_onlineBoard && code >= 0x3000 && code <= 0x301F && code != 0x300A)
        return m_onlineBoard->HandleSysMsg(code, wParam, lParam, tick);
    for (uint32_t i = 0; i < kSwitchRowCount; ++i) {
        const SwitchRow& row = kSwitchRows[i];
        // A screen the build does not have: its messages change nothing.
        if (code >= row.first && code <= row.last)
            return IsServed(code) ? (this->*row.handler)(code, wParam, lParam) : 1;
    }
    if (code == 0x5502)
        StepBusyAnimation();
    return 1;
}
