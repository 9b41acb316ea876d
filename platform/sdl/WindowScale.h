// How the phone's screen sits in the real window: the scale a window may start with on the
// display, and where a point of the window lies on the screen once the window system has
// given the window another size (the picture always fills the window).
#pragma once

#include "../Surface.h"

#include <string>

namespace plat {

class WindowScale {
public:
    static constexpr int kDefault = 2;
    static constexpr int kLargest = 8;
    // The scale a setting asks for: kDefault when there is none; a setting that is not a
    // whole number from 1 to kLargest also gives kDefault, and `complaint` says why, for the
    // person who set it.
    static int Parse(const char* setting, std::string* complaint);
    // The largest scale up to `requested` at which the screen fits into `room` (the part of
    // the display windows may use); at least 1. A room not known (empty) takes `requested`.
    static int Fit(int requested, Size screen, Size room);
    // The screen point under window point (x, y) of a window of size `window` showing the
    // whole screen stretched.
    static void ToScreen(int x, int y, Size window, Size screen, int* sx, int* sy);
};

}  // namespace plat
