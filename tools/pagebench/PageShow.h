// Shows the pages of a magazine the way the viewer does: each page loaded and parsed, then
// drawn into a 240x320 back buffer. Shared by the page-show benchmark and the test that
// keeps the drawn frames unchanged.
#pragma once

#include "platform/Surface.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pageshow {

// A program folder with the given "icon" folder, for the skins the pages draw.
void PrepareProgramFolder(const std::string& folder, const std::string& iconData);

// Opens the magazine at path (a host path) in the view mode (0 pictures, 1 text) and shows
// every page in order, calling shown with the page's index and the back buffer after each.
// opened, when given, is called once the magazine is open, before the first page. Answers the
// number of pages shown, -1 when the magazine does not open.
int32_t ShowEveryPage(const std::string& path, uint32_t viewMode,
                      const std::function<void(int32_t, const plat::Surface&)>& shown,
                      const std::function<void()>& opened = nullptr);

// A magazine of two content pages, each with a full-screen photograph-like JPEG background
// and a long text, written to path.
bool WriteLargeMagazine(const std::string& path);

}  // namespace pageshow
