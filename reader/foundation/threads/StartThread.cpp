/*
 * Records the thread's function and argument, then starts the thread detached; the id is copied
 * from the platform handle only when the start succeeds.
 */
#include "StartThread.h"

int StartThread(ThreadRecord* record, plat::ThreadProc function, void* argument)
{
    record->function = function;
    record->argument = argument;
    if (!plat::StartDetachedThread(function, argument, &record->handle))
        return 0;
    record->threadId = record->handle.id;
    return 1;
}

void CloseThreadHandle(ThreadRecord* record)
{
    plat::CloseThread(&record->handle);
}
