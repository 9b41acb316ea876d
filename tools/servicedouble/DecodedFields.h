// The named fields of one decoded request body, for tests to assert on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace servicedouble {

// Holds the fields a request decoder sets and a test reads; each kind of value lives in its own
// map, so one name can exist under several kinds without them overwriting each other.
class DecodedFields {
public:
    // Setting a name again replaces its earlier value of the same kind; values of the other kinds
    // under that name stay.
    void SetNumber(const std::string& name, uint32_t value) { m_numbers[name] = value; }
    void SetText(const std::string& name, std::string value) { m_texts[name] = std::move(value); }
    void SetWideText(const std::string& name, std::u16string value) { m_wideTexts[name] = std::move(value); }
    void SetBytes(const std::string& name, std::vector<uint8_t> value) { m_bytes[name] = std::move(value); }
    void SetNumbers(const std::string& name, std::vector<uint32_t> value) { m_lists[name] = std::move(value); }
    void SetTexts(const std::string& name, std::vector<std::string> value) { m_textLists[name] = std::move(value); }

    // Absent fields read as zero or empty; Has() tells them apart.
    bool Has(const std::string& name) const;
    uint32_t Number(const std::string& name) const;
    std::string Text(const std::string& name) const;
    std::u16string WideText(const std::string& name) const;
    std::vector<uint8_t> Bytes(const std::string& name) const;
    std::vector<uint32_t> Numbers(const std::string& name) const;
    std::vector<std::string> Texts(const std::string& name) const;

private:
    // Shared lookup behind every getter: it returns a copy of the stored value, or a
    // value-initialised one (0, empty string, empty vector) when the name is absent.
    template <class Map>
    static typename Map::mapped_type Find(const Map& map, const std::string& name)
    {
        auto it = map.find(name);
        return it == map.end() ? typename Map::mapped_type{} : it->second;
    }

    // Single numbers of every width (u8, u16, u32) are kept widened to u32; callers narrow them
    // again, as in uint8_t(f.Number("variant")).
    std::map<std::string, uint32_t> m_numbers;
    std::map<std::string, std::string> m_texts;
    std::map<std::string, std::u16string> m_wideTexts;
    std::map<std::string, std::vector<uint8_t>> m_bytes;
    std::map<std::string, std::vector<uint32_t>> m_lists;
    std::map<std::string, std::vector<std::string>> m_textLists;
};

} // namespace servicedouble
