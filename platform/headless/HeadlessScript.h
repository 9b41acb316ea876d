// The headless input script (QUILLORA_SCRIPT): one step per line.
//   key down|up|press Up|Down|Left|Right|Enter|F1|F2|Back
//   pen down|move|up X Y
//   text WORDS...          typed into the focused window (UTF-8)
//   wait MS                virtual time passes; due timers fire on the way
//   waitmsg CODE [MS]      until CODE (decimal or 0x..) has been dispatched, at most MS real ms (5000)
//   frame [NAME]           the foreground window as QUILLORA_FRAMES/NAME.png
//   state [LABEL]          prints "state LABEL: " and the program's description of its screens on stdout
//   post MSG [W [L]]       posts MSG with W and L (decimal or 0x.., 0 when left out) to the foreground window
//   quit                   the close message to the foreground window
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct ScriptStep {
    enum class Kind {
        KeyDown, KeyUp, KeyPress, PenDown, PenMove, PenUp, Text, Wait, WaitMessage, WaitState, Frame, State, Post, Quit
    };
    Kind kind = Kind::Quit;
    uint32_t key = 0;
    int32_t x = 0, y = 0;
    uint32_t ms = 0;
    uint32_t message = 0;
    uint32_t wparam = 0, lparam = 0;  // of a posted message
    std::string text;  // frame name, state label, typed text or the state word waited for
    bool operator==(const ScriptStep&) const = default;
};

class HeadlessScript {
public:
    // Answers false with the line number and reason in error on the first bad line.
    static bool Parse(const std::string& source, std::vector<ScriptStep>* out, std::string* error);
    static bool ParseKey(const std::string& name, uint32_t* key);
};

}  // namespace plat
