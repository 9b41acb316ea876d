// The Pocket PC reader: the shared code's own tables and screens, and the feeds.
#include "FeedFeatures.h"
#include "ReaderMain.h"

int main(int argc, char** argv)
{
    return RunReader(ReaderBuild{}, &StartFeedFeatures, argc, argv);
}
