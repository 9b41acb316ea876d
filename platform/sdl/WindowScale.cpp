/*
 * Turns the scale setting into a usable scale, caps it so the screen fits the space the display
 * offers, and maps a point of the window back onto the screen when the window has been resized.
 * The file-local Along does the per-axis mapping that ToScreen applies once for x and once for y.
 */
#include "WindowScale.h"

#include <algorithm>
#include <cctype>

namespace plat {

namespace {

// Maps one coordinate from a span of `window` units onto `screen` units; with an unknown size on
// either side it returns the coordinate as it is.
int Along(int at, int window, int screen)
{
    if (window <= 0 || screen <= 0)
        return at;
    // Rounded down, also left of and above the window (a pen dragged out of it).
    const long long scaled = static_cast<long long>(at) * screen;
    // Floor division in both directions: at 5 in a 480-wide window over a 240-wide screen gives
    // 1200 / 480 = 2, and at -1 with window 4 and screen 2 gives -((2 + 3) / 4) = -1, not 0.
    return static_cast<int>(scaled >= 0 ? scaled / window : -((-scaled + window - 1) / window));
}

}  // namespace

int WindowScale::Parse(const char* setting, std::string* complaint)
{
    complaint->clear();
    if (!setting)
        return kDefault;
    const std::string text(setting);
    // At most two digits, so std::stoi cannot overflow or throw here; "08" passes as 8.
    const bool digits = !text.empty() && text.size() <= 2 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    const int scale = digits ? std::stoi(text) : 0;
    if (scale >= 1 && scale <= kLargest)
        return scale;
    *complaint = "QUILLORA_SCALE is a whole number from 1 to " + std::to_string(kLargest) + ", not '" + text +
                 "'; using " + std::to_string(kDefault);
    return kDefault;
}

int WindowScale::Fit(int requested, Size screen, Size room)
{
    if (room.cx <= 0 || room.cy <= 0 || screen.cx <= 0 || screen.cy <= 0)
        return std::max(requested, 1);
    // The whole-number scale at which both sides fit: a 240x320 screen in an 800x600 room gives
    // min(3, 1) = 1, so a request of 4 becomes 1.
    const int fits = std::min(room.cx / screen.cx, room.cy / screen.cy);
    return std::max(1, std::min(requested, fits));
}

void WindowScale::ToScreen(int x, int y, Size window, Size screen, int* sx, int* sy)
{
    *sx = Along(x, window.cx, screen.cx);
    *sy = Along(y, window.cy, screen.cy);
}

}  // namespace plat
