// Single-line edit boxes: child windows of class "edit" over a top-level window.
// The text is the window text; typed characters arrive as character messages,
// Backspace and Left/Right as key messages. The parent hears of focus changes
// through the command message (set-focus / kill-focus notifications, and a change notification
// after each typed or erased character).
#pragma once

#include "PlatformTypes.h"
#include "Surface.h"

#include <string>

namespace plat {

class EditBox {
public:
    static const std::u16string& ClassName();
    static void RegisterClass();
    static size_t Caret(Handle box);
    // Draws the box over a picture of its parent (boxes float over the surface).
    static void Draw(Surface& target, Handle box);
    static constexpr uint32_t kDefaultLimit = 30000;
    static constexpr uint16_t kNotifyChange = 0x0300;  // beside NotifySetFocus and NotifyKillFocus

private:
    static Result Proc(Handle box, uint32_t msg, WParam wparam, LParam lparam);
    static void Insert(Handle box, char16_t c);
    static void Notify(Handle box, uint16_t code);
};

}  // namespace plat
