// The status window's picture: the logo (or light grey), the phase text with its dots
// and the progress bar, drawn into an off-screen surface.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Surface.h"

namespace renovix {

struct StatusView {
    int phase = 0;  // 0 unpacking, 1 updating, 2 finishing, 3 restoring, 4 deleting backups
    int dots = 0;   // 0-3; (dots mod 3) periods follow the text
    uint64_t total = 0;
    uint64_t done = 0;
};

constexpr int32_t kStatusFontHeight = 16;
const plat::Color kStatusBackground{192, 192, 192};
const plat::Color kStatusBarFill{0, 0, 255};

std::u16string StatusText(int phase, int dots);
// The top of the phase text: y 240 of a 320-row window, the same share of a smaller one, so
// that text and bar stay on the screen of every phone.
int32_t StatusTextTop(const plat::Rect& client);
// The bar's outline: 10 pixels in from the sides, 5 below the text line, 20 high.
plat::Rect ProgressBarRect(const plat::Rect& client);
// Width of the filled part of an inside of this width; done at or past total fills it.
int32_t ProgressFillWidth(int32_t inside, uint64_t total, uint64_t done);
// Draws the whole picture into buffer; logo may be empty.
void PaintStatus(plat::Surface& buffer, const plat::Surface& logo, const StatusView& view);

}  // namespace renovix
