#include "FeedsStart.h"

#include "AppShell.h"
#include "KVCommTransaction.h"
#include "KVWebCache.h"
#include "KVWebFetch.h"

void StartFeeds()
{
    KVWebFetch::SetUiPoster(&PostUiMessage);
    KVCommTransaction::SetWebHandlers(&KVWebCache::CheckWebCache, &KVWebFetch::FetchWebContent);
}
