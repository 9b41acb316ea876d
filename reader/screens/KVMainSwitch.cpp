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
    if (code == 0x5502)
        StepBusyAnimation();
    return 1;
}
