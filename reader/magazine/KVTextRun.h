// One styled text run of a text element, and the walk over an element's runs.
#pragma once

#include "KVColor.h"
#include "KVMemReader.h"
#include "KVTextRef.h"

#include <cstdint>

struct KVTextRun {
    uint8_t value0 = 0;
    uint8_t value1 = 0;
    KVColor color;
    uint8_t storedFontSize = 0;
    uint8_t fontSize = 0;  // adjusted as the reader draws it
    uint8_t style = 0;
    KVTextRef text;

    // Below 11 becomes 12, above 20 becomes 16, from 11 to 20 it grows by 2.
    static uint8_t AdjustFontSize(uint8_t stored);
};

// Walks the runs of a text element's body (u16 run count, then the runs).
class KVTextRunReader {
public:
    explicit KVTextRunReader(KVMemReader body);
    uint16_t GetStoredCount() const { return m_count; }
    // The next run; 0 after the last one or when the next one runs past the body.
    int Next(KVTextRun* out);

private:
    KVMemReader m_body;
    uint16_t m_count = 0;
    uint16_t m_read = 0;
};
