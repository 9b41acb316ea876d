// The smallest client of the service protocol that fetches a magazine the way the protocol
// asks: one request, then its reply read whole, then the next request; one page per request,
// each page written into the file at its offset. The download benchmark measures the reader
// against it, so it does nothing the protocol does not need.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace workerbench {

struct StopAndWaitTarget {
    uint16_t contentPort = 0;          // the double's content server on loopback
    uint32_t userId = 0;               // a user with a running session on the double
    std::array<uint8_t, 16> sessionKey{};
    uint32_t magazineId = 0;
};

// Downloads the magazine into path (created anew) in the layout the reader writes: the magic
// and 16 bytes 0xFF, the header and page table, the information block, then every page
// appended and entered in the table. False on any failure.
bool StopAndWaitDownload(const StopAndWaitTarget& target, const std::string& path);

}  // namespace workerbench
