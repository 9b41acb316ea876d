// Describes the screens on one line for the headless script's state step: which top screen
// is up, the root board's visible children, the focused control and the home screen's state.
#pragma once

#include <string>

std::string DescribeScreens();
