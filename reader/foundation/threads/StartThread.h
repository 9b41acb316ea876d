// Starts the program's worker threads.
#pragma once

#include <cstdint>

#include "platform/PlatformSync.h"

struct ThreadRecord {
    uint32_t threadId = 0;
    plat::ThreadInfo handle;
    plat::ThreadProc function = nullptr;
    void* argument = nullptr;
};

// Runs function(argument) on a new thread at once; answers 1 when it started.
int StartThread(ThreadRecord* record, plat::ThreadProc function, void* argument);
void CloseThreadHandle(ThreadRecord* record);
