// Receives control notifications synchronously (a screen that owns controls).
#pragma once

#include <cstdint>

class UIUserMsgHandle {
public:
    virtual ~UIUserMsgHandle() = default;
    // Nonzero when handled.
    virtual int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) = 0;
};
