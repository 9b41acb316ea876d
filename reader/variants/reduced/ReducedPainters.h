// The frame and bottom-bar rows of the 176 x 220 screen, at their fixed places. The
// reduced build's start installs them (InstallFramePainters), so that every screen's
// DrawScreenFrame and DrawBottomBar paint these.
#pragma once

#include "DrawHelpers.h"

// The light strips on the left, right and top under the decorations, the outermost two
// columns and rows in the strip colour again over whatever a decoration reached.
extern const ScreenFrameRow kScreenFrame176;

// The bar at (0, 207, 176, 14), fixed to the screen: the 6-pixel caps at natural size where
// the clip (moved by the origin) touches them, edges included; the middle piece stretched
// over the part of (6, 207, 164, 14) inside the clip, cut from the strip of layout rectangle 7.
extern const BottomBarRow kBottomBar176;

