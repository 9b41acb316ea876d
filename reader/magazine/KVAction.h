// One action of an area (or of the magazine): its number, its kind and the payload of the
// kind. Action number 0 gives an area's selection frame, number 2 its opened box.
#pragma once

#include "KVActionRecord.h"
#include "KVLinkArea.h"

#include <cstdint>

class KVAction {
public:
    KVAction() = default;
    KVAction(const KVAction&) = delete;
    KVAction& operator=(const KVAction&) = delete;
    ~KVAction() { delete[] m_text; }

    // Takes the record's values; a text is copied, so the record may go.
    void Take(const KVActionRecord& record);

    uint16_t GetNumber() const { return m_number; }
    uint16_t GetKind() const { return m_kind; }
    // The link area of kinds 1 and 2; NULL for the other kinds.
    const KVLinkArea* GetLink() const { return m_hasLink ? &m_link : nullptr; }
    const char16_t* GetText() const { return m_text; }
    uint32_t GetValue() const { return m_value; }

private:
    uint16_t m_number = 0;
    uint16_t m_kind = 0;
    int m_hasLink = 0;
    KVLinkArea m_link;
    char16_t* m_text = nullptr;  // kind 3, terminated
    uint32_t m_value = 0;        // kind 4
};
