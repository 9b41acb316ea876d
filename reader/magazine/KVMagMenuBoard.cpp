/*
 * Base for the viewer's menu boards. It owns the entry buttons and puts each one on the board as a
 * child, tracking the chosen and the previously chosen index. HandleEvent moves the choice with Up
 * and Down among enabled entries, and on pen-up asks the subclass's EntryAt which entry was hit.
 * It then reports that entry with the board's kind to the listener.
 */
#include "KVMagMenuBoard.h"

#include "EventCodes.h"
#include "UIButton.h"
#include "UINotifyCodes.h"

KVMagMenuBoard::KVMagMenuBoard(uint32_t id, uint16_t w, uint16_t h, uint32_t kind)
    : UIBoard(id, w, h, 0, 0), m_kind(kind)
{
}

KVMagMenuBoard::~KVMagMenuBoard()
{
    // The children are cleared in the body, before m_entries is destroyed and frees the buttons,
    // so the board holds no pointer to a deleted button.
    ClearChildren();
}

void KVMagMenuBoard::AddEntry(std::unique_ptr<UIButton> button, int32_t x, int32_t y)
{
    button->SetTabStop(0);
    AddChild(x, y, button.get(), 0, 0);
    m_entries.push_back(std::move(button));
    // The first entry starts highlighted because m_chosen starts at 0.
    if (m_entries.size() == 1)
        m_entries[0]->SetFocusedFlag(1);
}

UIButton* KVMagMenuBoard::GetEntryButton(int entry) const
{
    return IsValid(entry) ? m_entries[size_t(entry)].get() : nullptr;
}

int KVMagMenuBoard::IsEntryEnabled(int entry) const
{
    return IsValid(entry) && m_entries[size_t(entry)]->IsEnabled();
}

void KVMagMenuBoard::EnableEntry(int entry, int flag)
{
    if (IsValid(entry))
        m_entries[size_t(entry)]->SetEnabled(flag ? 1 : 0);
}

void KVMagMenuBoard::SetChosen(int entry)
{
    if (!IsValid(entry))
        return;
    // Choosing the entry already chosen makes previous equal chosen. Clearing the flag before
    // setting it leaves that button highlighted.
    m_previous = m_chosen;
    m_chosen = uint16_t(entry);
    // The chosen button is drawn in its highlighted look, the one before in its normal look.
    m_entries[m_previous]->SetFocusedFlag(0);
    m_entries[m_chosen]->SetFocusedFlag(1);
    m_entries[m_previous]->Invalidate();
    m_entries[m_chosen]->Invalidate();
}

int KVMagMenuBoard::StepEnabled(int step) const
{
    const int count = GetEntryCount();
    // The loop stops before i reaches count, so it never revisits the chosen entry itself.
    for (int i = 1; i < count; ++i) {
        // The double modulo keeps the index non-negative, since C++ % of a negative number is
        // negative. With 6 entries, chosen 0 and step -1, this gives ((-1 % 6) + 6) % 6 = 5.
        const int entry = ((m_chosen + step * i) % count + count) % count;
        if (IsEntryEnabled(entry))
            return entry;
    }
    return m_chosen;
}

int KVMagMenuBoard::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t)
{
    if (code == kEventKeyUp && (p1 == int32_t(kKeyUp) || p1 == int32_t(kKeyDown))) {
        SetChosen(StepEnabled(p1 == int32_t(kKeyUp) ? -1 : 1));
        return 1;
    }
    if (code != kEventPenUp)
        return 0;
    const int entry = EntryAt(p2);
    // A tap on a disabled entry or outside any entry is still consumed, but changes nothing and
    // sends no report.
    if (!IsEntryEnabled(entry))
        return 1;
    SetChosen(entry);
    Notify(kNotifyMenuChosen, GetId(), m_kind, uint32_t(entry));
    return 1;
}
