// Turns one received request packet into a RequestRecord: header checks, the
// key (in clear or the user's session key), strict unpadding, and the body
// decoded by the command's layout. Anything wrong marks the record refused.
#pragma once

#include "RequestRecord.h"
#include "Tea.h"

#include <functional>
#include <optional>

namespace servicedouble {

struct CommandLayout;

class RequestDecoder {
public:
    using SessionKeyLookup = std::function<std::optional<std::array<uint8_t, 16>>(uint32_t userId)>;

    explicit RequestDecoder(SessionKeyLookup lookup) : m_lookup(std::move(lookup)) {}

    // Fills header, key, plain body and fields of 'record'; false when refused.
    bool Decode(const std::vector<uint8_t>& packet, ServerKind server, RequestRecord& record) const;

private:
    static bool Refuse(RequestRecord& record, std::string why);
    bool Decipher(const std::vector<uint8_t>& body, bool freshKey, RequestRecord& record) const;
    static bool DecodeFields(const CommandLayout& layout, RequestRecord& record);

    SessionKeyLookup m_lookup;
};

} // namespace servicedouble
