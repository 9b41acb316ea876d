// Hands the web cache and the web fetch to the worker and lets the fetch report to the main
// window; the builds that carry the feeds call it at start.
#pragma once

void StartFeeds();
