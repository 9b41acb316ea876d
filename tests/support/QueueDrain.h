// Empties the calling thread's message queue without a message loop. A window left
// invalid keeps offering its paint until the paint is dispatched, so a plain remove-loop
// never ends; here paints are dispatched (which validates) and the loop is bounded so a
// screen that keeps invalidating itself fails the test instead of hanging it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Codes of the messages taken, paints excluded. Sets *overflow (when given) if more than
// limit messages came, which means something keeps re-posting or redrawing.
std::vector<uint32_t> DrainQueue(size_t limit = 10000, bool* overflow = nullptr);
