// The viewer's requests for pages of a magazine it shows: the pages are marked wanted in the
// magazine's page state and the reading download is queued, so the worker fetches them next.
#pragma once

#include <cstdint>

// Sets the wanted flag of every page-state entry not yet wanted whose key is among keys; when
// any changed, the magazine's download record is marked incomplete and the page state saved.
// Then, when the magazine is on the download list, posts the reading download.
void MarkPagesWanted(uint32_t magazineId, const uint32_t* keys, uint32_t count);
// The viewer counts pages from 0; the reading download, the page requests on the wire and
// the notes it sends count from 1 (0 there means no page wanted). The one place the viewer's
// index becomes the download's page number.
uint16_t ReadingPageOfIndex(uint16_t pageIndex);
// Tells the running reading download which page the viewer waits for (the viewer's index).
void SetWantedReadingPage(uint16_t pageIndex);
