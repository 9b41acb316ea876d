// Records the messages a worker posts to the main window, in order, and lets tests
// wait for one instead of sleeping.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct Note {
    uint32_t code = 0;
    uint32_t w = 0;
    uint32_t l = 0;
    bool operator==(const Note& o) const { return code == o.code && w == o.w && l == o.l; }
};

// Records what the worker posts to the window.
class NoteRecorder {
public:
    static NoteRecorder& Get();
    static void Post(uint32_t message, uint32_t w, uint32_t l);
    void Clear();
    std::vector<Note> Notes();
    std::vector<Note> NotesWithCode(uint32_t code);
    // Waits until a note of that code was posted; true when it was.
    bool WaitFor(uint32_t code, uint32_t timeoutMs = 5000);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Note> m_notes;
};

