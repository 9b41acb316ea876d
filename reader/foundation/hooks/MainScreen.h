// The manager of the main screens as the shell sees it: each reader build makes its own,
// the shell starts it and hands it the clock tick.
#pragma once

#include <cstdint>

class MainScreen {
public:
    virtual ~MainScreen() = default;
    virtual void Init(int startArgument) = 0;
    virtual void DispatchTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c) = 0;
};
