/*
 * Progress posts a note at once when none has gone yet or the interval has passed; otherwise it
 * keeps only the latest note as the waiting one, which Flush later posts.
 */
#include "ProgressNotes.h"

void ProgressNotes::Progress(Poster poster, uint32_t message, uint32_t wParam, uint32_t lParam, TimePoint now)
{
    // With 80 ms, a note at 0 goes out, one at 50 waits, and one at 130 goes out and drops the
    // waiting note.
    if (!m_sentOnce || now - m_lastSent >= m_interval) {
        m_waiting = false;
        Post(poster, message, wParam, lParam, now);
        return;
    }
    m_waiting = true;
    m_message = message;
    m_wParam = wParam;
    m_lParam = lParam;
}

void ProgressNotes::Flush(Poster poster, TimePoint now)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    Post(poster, m_message, m_wParam, m_lParam, now);
}

void ProgressNotes::Post(Poster poster, uint32_t message, uint32_t wParam, uint32_t lParam, TimePoint now)
{
    m_sentOnce = true;
    m_lastSent = now;
    if (poster)
        poster(message, wParam, lParam);
}
