// The Smartphone reader, with the feeds.
#include "FeedFeatures.h"
#include "ReaderMain.h"
#include "SmartphoneBuild.h"

int main(int argc, char** argv)
{
    return RunReader(kSmartphoneBuild, &StartFeedFeatures, argc, argv);
}
