// Paint hooks of a screen that draws its own decoration; a UIStatic on the board
// forwards its painting here.
#pragma once

#include "Painter.h"

class ShowInterface {
public:
    virtual ~ShowInterface() = default;
    // Paints the painter's clip of the page; the painter is moved to the page's corner.
    virtual void ShowRect(const Painter& painter) = 0;
    // A whole redraw of the board; its painter's clip is the part of the screen being redrawn
    // (a page's lines reach past the static to join the screen's frame). Most pages paint it
    // as a repaint of that clip.
    virtual void Show(const Painter& painter) { ShowRect(painter); }
};
