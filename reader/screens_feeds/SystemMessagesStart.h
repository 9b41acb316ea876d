// Gives the download board its message page and the screen manager its message viewer;
// the builds that carry the feeds call it at start.
#pragma once

void StartSystemMessages();
