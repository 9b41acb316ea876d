// The Smartphone reader: everything it changes in the shared code, which keeps the
// Pocket PC behaviour as every table's and maker's default.
#pragma once

#include "ReaderBuild.h"

extern const ReaderBuild kSmartphoneBuild;
