// The screen manager of the home screen and everything after the account screen.
// Stand-in until the screens land: a placeholder board on the root board, and the
// last clock tick it was handed.
#pragma once

#include "PlaceholderBoard.h"

#include <cstdint>
#include <memory>

class KVMain {
public:
    KVMain();
    ~KVMain();
    KVMain(const KVMain&) = delete;
    KVMain& operator=(const KVMain&) = delete;

    void Init(int startArgument);
    void DispatchTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c);

    int GetStartArgument() const { return m_start; }
    uint32_t GetTickCount() const { return m_ticks; }

private:
    std::unique_ptr<PlaceholderBoard> m_board;
    int m_start = 0;
    uint32_t m_ticks = 0;
};
