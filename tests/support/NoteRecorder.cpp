/*
 * A single process-wide recorder, reached through Get, that Post appends to from any thread under
 * one mutex, waking every waiter. Tests read copies of the list, or block in WaitFor until a code
 * shows up.
 */
#include "NoteRecorder.h"

#include <algorithm>
#include <chrono>

NoteRecorder& NoteRecorder::Get()
{
    static NoteRecorder recorder;
    return recorder;
}

void NoteRecorder::Post(uint32_t message, uint32_t w, uint32_t l)
{
    NoteRecorder& r = Get();
    std::lock_guard<std::mutex> guard(r.m_lock);
    r.m_notes.push_back(Note{message, w, l});
    r.m_changed.notify_all();
}

void NoteRecorder::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_notes.clear();
}

std::vector<Note> NoteRecorder::Notes()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A copy is returned, so callers read it without holding the lock.
    return m_notes;
}

std::vector<Note> NoteRecorder::NotesWithCode(uint32_t code)
{
    std::vector<Note> out;
    for (const Note& n : Notes())
        if (n.code == code)
            out.push_back(n);
    return out;
}

bool NoteRecorder::WaitFor(uint32_t code, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate is checked before the first wait, so a note posted before WaitFor was called
    // still counts and returns true at once.
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        return std::any_of(m_notes.begin(), m_notes.end(), [&](const Note& n) { return n.code == code; });
    });
}

