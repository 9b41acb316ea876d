// One response packet the double will send: its command code and its clear
// body, which starts with the status byte.
#pragma once

#include <cstdint>
#include <vector>

namespace servicedouble {

struct Reply {
    uint16_t code = 0;
    std::vector<uint8_t> body;
};

using Replies = std::vector<Reply>;

} // namespace servicedouble
