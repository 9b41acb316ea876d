/*
 * Fills the fixed slots from one action list; DropTexts clears the texts that point into the
 * block.
 */
#include "KVActionTable.h"

uint16_t KVActionTable::Parse(KVMemReader body)
{
    m_count = uint16_t(KVActionRecord::ReadList(body, m_actions, kSlots));
    return m_count;
}

void KVActionTable::DropTexts()
{
    for (uint16_t i = 0; i < m_count; ++i)
        m_actions[i].text = KVTextRef{};
}
