// Receives the window messages the event router hands on: worker notifications,
// screen switches, control notifications no listener took, the UI timer's expiry.
#pragma once

#include <cstdint>

class SysMSGInterface {
public:
    virtual ~SysMSGInterface() = default;
    virtual int HandleSysMsg(uint32_t code, uint32_t value1, uint32_t value2, uint32_t tick) = 0;
};
