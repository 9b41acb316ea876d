// Places of the reduced build's option pages that its screen alone decides: where the clock
// of the bottom bar stands, how the topics' rows and the explanation's row labels are sized,
// how long a joined explanation may grow.
#pragma once

#include <cstdint>

namespace reduced_options {

// The clock text in the bottom bar, between the two soft keys (as the main menu's clock).
constexpr int32_t kClockX = 73;
constexpr int32_t kClockY = 207;
// The topic list keeps its 16-pixel rows but reserves no icon column: its two-character
// topics would not fit the 26-pixel list beside one.
constexpr uint32_t kTopicIconW = 0;
constexpr uint32_t kTopicIconH = 16;
// The explanation's row labels: one line each, up to the page's right edge.
constexpr int32_t kRowLabelW = 136;
constexpr int32_t kRowLabelH = 16;
// The joined explanation text holds at most this many characters.
constexpr uint32_t kExplanationMax = 600;

}  // namespace reduced_options
