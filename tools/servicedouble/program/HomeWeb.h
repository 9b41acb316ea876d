// What the double's web server offers the reader's RSS screens besides the sample pages:
// groups with Chinese names, the channels of every group entry, the items of every channel
// and an article for every item: among them a channel of a dozen items and a long article
// with pictures (one without an address, one missing).
#pragma once

#include "servicedouble/WebServer.h"

#include <string>
#include <vector>

namespace servicedouble {

// rssHost: the host name the reader asks its channel groups with (its groups query).
void FillHomeWeb(WebServer& web, const std::string& rssHost);
// The long article's pictures are these bytes instead.
void ServeArticlePictures(WebServer& web, const std::vector<uint8_t>& picture);

} // namespace servicedouble
