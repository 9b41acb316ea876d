// The page the viewer waits for, as the reading download numbers it. (The pages the viewer
// lacks are marked wanted by AppController::MarkPagesWanted, which queues the download.)
#pragma once

#include <cstdint>

// The viewer counts pages from 0; the reading download, the page requests on the wire and
// the notes it sends count from 1 (0 there means no page wanted). The one place the viewer's
// index becomes the download's page number.
uint16_t ReadingPageOfIndex(uint16_t pageIndex);
// Tells the running reading download which page the viewer waits for (the viewer's index).
void SetWantedReadingPage(uint16_t pageIndex);
