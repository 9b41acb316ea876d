// What the updater and the installer extension need of the system outside their own
// window: the reader's windows, message boxes without a window of their own, and
// starting a program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace renovix {

using WindowHandle = void*;

class UpdaterHost {
public:
    virtual ~UpdaterHost() = default;
    // A top-level window with this title (any class, any process), or none.
    virtual WindowHandle FindWindowByTitle(const std::u16string& title) = 0;
    // Asks the window to close and waits until it and its process have gone.
    virtual bool DestroyWindow(WindowHandle window) = 0;
    // Starts the program with no arguments, detached.
    virtual bool StartProgram(const std::filesystem::path& program) = 0;
    // Answers the button pressed (MessageAnswer).
    virtual int ShowMessageBox(WindowHandle owner, uint32_t style, const std::u16string& text,
                               const std::u16string& caption) = 0;
};

}  // namespace renovix
