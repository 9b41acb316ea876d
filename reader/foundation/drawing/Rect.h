// Rectangle in pixels: origin and size. The reader and the platform layer share one type.
#pragma once

#include "platform/Surface.h"

using Rect = plat::Rect;
