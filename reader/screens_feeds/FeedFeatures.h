// What the builds that carry the feeds start beyond the shared screens: the worker's web
// cache and fetch, the system messages and the RSS boards. Their reader's start calls it
// after the service client is connected and before the shell makes its screens.
#pragma once

void StartFeedFeatures();
