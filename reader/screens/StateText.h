// Text helpers of the screens' one-line state descriptions (the headless script's state step).
#pragma once

#include <string>

class UIList;

namespace home {

// UTF-8 of a terminated UTF-16 text; empty for none.
std::string Utf8(const char16_t* text);
// The rows of a list joined by '|'.
std::string Rows(const UIList* list);

}  // namespace home
