// Ways the double can answer badly, to exercise the client's error paths.
#pragma once

#include <cstdint>
#include <string>

namespace servicedouble {

enum class Fault {
    Status,         // every reply body starts with 'value' as its status byte
    WrongSequence,  // a copy with a wrong sequence number goes first, then the right reply
    ByteWrites,     // everything is written one byte per send
    BadMark,        // direction mark := 'value' (0 means 0xF1)
    OversizeLength, // body length field := 'value' (0 means one above the limit)
    Silence,        // no reply; the connection stays open
    Close,          // the connection is closed instead of replying
    HttpStatus,     // gateway: HTTP status 'value' with an empty body
    SplitHttpHead,  // gateway: the HTTP head goes out in two writes, cut after 'value' bytes (0: 10)
    CutAfter,       // only the first 'value' bytes go out, then the connection is closed
    Delay,          // the reply goes out 'value' milliseconds late
    HttpErrorBody,  // gateway: HTTP status 'value' carrying the reply packets as its body
    EmptyHttpOk,    // gateway: HTTP status 200 with Content-Length 0 and nothing after
};

struct Misbehaviour {
    Fault fault;
    uint32_t value = 0;

    std::string Describe() const;
};

} // namespace servicedouble
