// An action list in a table of four slots: the magazine's own actions, and in the builds
// whose areas keep few actions, the action block of one area.
#pragma once

#include "KVActionRecord.h"
#include "KVMagFormat.h"
#include "KVMemReader.h"

#include <cstdint>

class KVActionTable {
public:
    static constexpr uint32_t kSlots = KVMagFormat::kMaxMagActions;

    // Reads the action list of a block body into the slots; a list longer than the slots is
    // cut after the last one, so no slot past it is ever written. Answers the count.
    uint16_t Parse(KVMemReader body);
    uint16_t GetCount() const { return m_count; }
    const KVActionRecord& GetAction(uint16_t i) const { return m_actions[i]; }
    // The records' texts point into the block; a table that outlives its block drops them.
    void DropTexts();

private:
    uint16_t m_count = 0;
    KVActionRecord m_actions[kSlots];
};
