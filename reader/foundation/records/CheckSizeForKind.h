#pragma once

#include <cstdint>

// Whether a received size is acceptable for a kind of received file. Kind 1 must also pass
// kind 2's range, so it accepts 3072 to 10240 bytes; unknown kinds accept every size.
int CheckSizeForKind(int kind, uint32_t size);
