/*
 * Checks a received size per kind; kind 1 falls through, so 2048 bytes passes its own range yet
 * fails.
 */
#include "CheckSizeForKind.h"

int CheckSizeForKind(int kind, uint32_t size)
{
    switch (kind) {
    case 1:
        if (size < 1024 || size > 10240)
            return 0;
        [[fallthrough]];
    case 2:
        return size >= 3072 && size <= 262144;
    case 3:
        return size <= 262144;
    default:
        return 1;
    }
}
