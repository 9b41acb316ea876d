// The reduced reader on the 176 x 220 screen: everything it changes in the shared code,
// which keeps the Pocket PC behaviour as every table's and maker's default.
#pragma once

#include "ReaderBuild.h"

extern const ReaderBuild kReducedBuild;
