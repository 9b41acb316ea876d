/*
 * Stores one decoded request's fields in six name-keyed maps, one per value kind, and reads them
 * back by name; a read of a name absent from its kind's map yields a default value, and only Has()
 * shows whether the name was set at all.
 */
#include "DecodedFields.h"

namespace servicedouble {

bool DecodedFields::Has(const std::string& name) const
{
    // A name set under any of the six kinds counts, so Has() is true even when the typed getter
    // the caller then uses reads from a different map and returns empty.
    return m_numbers.count(name) || m_texts.count(name) || m_wideTexts.count(name) || m_bytes.count(name)
        || m_lists.count(name) || m_textLists.count(name);
}

uint32_t DecodedFields::Number(const std::string& name) const
{
    return Find(m_numbers, name);
}

std::string DecodedFields::Text(const std::string& name) const
{
    return Find(m_texts, name);
}

std::u16string DecodedFields::WideText(const std::string& name) const
{
    return Find(m_wideTexts, name);
}

std::vector<uint8_t> DecodedFields::Bytes(const std::string& name) const
{
    return Find(m_bytes, name);
}

std::vector<uint32_t> DecodedFields::Numbers(const std::string& name) const
{
    return Find(m_lists, name);
}

std::vector<std::string> DecodedFields::Texts(const std::string& name) const
{
    return Find(m_textLists, name);
}

} // namespace servicedouble
