/*
 * Connects the fetch's UI posting and the worker's web handlers to their implementations.
 */
#include "FeedsStart.h"

#include "KVCommTransaction.h"
#include "KVWebCache.h"
#include "KVWebFetch.h"

void StartFeeds()
{
    KVWebFetch::SetUiPoster(&KVCommTransaction::PostNotification);
    KVCommTransaction::SetWebHandlers(&KVWebCache::CheckWebCache, &KVWebFetch::FetchWebContent);
}
