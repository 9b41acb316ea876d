// Installs the RSS boards' makers with the screen manager; the reader builds that carry
// the feeds call it at their start.
#pragma once

void InstallRssScreens();
