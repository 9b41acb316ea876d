// What stands for the main screens in the shell's tests: a placeholder board on the root board, and the
// last clock tick it was handed.
#pragma once

#include "PlaceholderBoard.h"
#include "ScreenFactory.h"

#include <cstdint>
#include <memory>

class StandInMain : public MainScreen {
public:
    StandInMain();
    ~StandInMain() override;
    StandInMain(const StandInMain&) = delete;
    StandInMain& operator=(const StandInMain&) = delete;

    void Init(int startArgument) override;
    void DispatchTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c) override;

    int GetStartArgument() const { return m_start; }
    uint32_t GetTickCount() const { return m_ticks; }

private:
    std::unique_ptr<PlaceholderBoard> m_board;
    int m_start = 0;
    uint32_t m_ticks = 0;
};
