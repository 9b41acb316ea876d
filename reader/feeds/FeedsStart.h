// Hands the web cache and the web fetch to the worker, and lets the fetch report through
// the worker's notifications; the builds that carry the feeds call it at start.
#pragma once

void StartFeeds();
