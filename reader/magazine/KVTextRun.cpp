/*
 * Reads a text element's styled runs one at a time. The constructor reads the u16 run count from
 * the body's start, and each Next reads the fixed fields and the text length, points the run's
 * text into the body and skips past it. A failed read sets m_read to the count, so every later
 * call answers 0 too.
 */
#include "KVTextRun.h"

uint8_t KVTextRun::AdjustFontSize(uint8_t stored)
{
    if (stored < 11)
        return 12;
    if (stored > 20)
        return 16;
    // Stored 14 gives 16 and stored 20 gives 22, which is more than the 16 that 21 gets.
    return uint8_t(stored + 2);
}

KVTextRunReader::KVTextRunReader(KVMemReader body) : m_body(body)
{
    m_body.Seek(0, KVMemReader::kFromStart);
    m_body.ReadWord(&m_count);
}

int KVTextRunReader::Next(KVTextRun* out)
{
    *out = KVTextRun{};
    if (m_read >= m_count)
        return 0;
    uint32_t tag = 0;
    if (!m_body.ReadByte(&out->value0) || !m_body.ReadByte(&out->value1) || !ReadColor(m_body, &out->color) ||
        !m_body.ReadByte(&out->storedFontSize) || !m_body.ReadByte(&out->style) || !m_body.ReadDword(&tag)) {
        m_read = m_count;
        return 0;
    }
    uint32_t bytes = 0;
    if (!m_body.ReadDword(&bytes) || bytes > m_body.GetSize() - uint64_t(m_body.GetOffset())) {
        m_read = m_count;
        return 0;
    }
    out->text.bytes = m_body.GetCursor();
    out->text.units = bytes / 2;
    m_body.Seek(int32_t(bytes), KVMemReader::kFromCursor);
    out->fontSize = KVTextRun::AdjustFontSize(out->storedFontSize);
    ++m_read;
    return 1;
}
