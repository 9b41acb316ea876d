// The reason of the last network failure, written by the worker and read by the screens.
#pragma once

#include <cstdint>

void SetLastErrorCode(uint32_t code);
uint32_t GetLastErrorCode();
