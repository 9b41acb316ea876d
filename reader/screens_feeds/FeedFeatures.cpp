/*
 * Starts the feeds and the system messages, then installs the RSS screens.
 */
#include "FeedFeatures.h"

#include "FeedsStart.h"
#include "RssStart.h"
#include "SystemMessagesStart.h"

void StartFeedFeatures()
{
    StartFeeds();
    StartSystemMessages();
    InstallRssScreens();
}
