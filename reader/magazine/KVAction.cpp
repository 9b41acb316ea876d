/*
 * Copies an action record's number and kind, and its payload only when the record has one. A link
 * area is copied by value, a text into a new array of units plus one, and a value as it is.
 */
#include "KVAction.h"

void KVAction::Take(const KVActionRecord& record)
{
    m_number = record.number;
    m_kind = record.kind;
    if (!record.hasPayload)
        return;
    switch (record.kind) {
    case KVActionRecord::kLinkA:
    case KVActionRecord::kLinkB:
        m_link = record.link;
        m_hasLink = 1;
        break;
    case KVActionRecord::kText:
        m_text = new char16_t[record.text.units + 1];
        record.text.CopyTo(m_text, record.text.units + 1);
        break;
    case KVActionRecord::kValue:
        m_value = record.value;
        break;
    default:
        break;
    }
}
