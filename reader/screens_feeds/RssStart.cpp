/*
 * Gathers the adapters that build the RSS group, channel and article boards into one constant
 * table, along with the cache-path, fetch-parameter and screen-switch functions, and hands its
 * address to KVMain. The table has static storage in an anonymous namespace, so the pointer KVMain
 * keeps stays valid for the whole run.
 */
#include "RssStart.h"

#include "KVFile.h"
#include "KVMain.h"
#include "KVWebCache.h"
#include "KVWebFetch.h"
#include "AllUIManRss.h"
#include "NetContent.h"
#include "UINetMan.h"
#include "RssScreens.h"
#include "RssSwitch.h"
#include "StringHelpers.h"

namespace {

// Returns 0 when out is null, when the web cache refuses the text, or when the full path does not
// fit in units char16_t units. The checks short-circuit in that order, so the cache is never asked
// when out is null.
int CachePath(const char* text, int kind, char16_t* out, uint32_t units)
{
    KVPath path;
    return out && KVWebCache::CachePath(text, kind, 0, &path) && WStrCopyBounded(out, path.GetFullPath(), units);
}

RssGroupBoard* MakeGroups(KVMain* owner)
{
    return new AllUIManRss(owner);
}

RssChannelBoard* MakeChannels(KVMain* owner, const char16_t* groupPath, int mode)
{
    return new UINetMan(owner, groupPath, mode);
}

RssArticleBoard* MakeArticle(KVMain* owner, const char16_t* path, int loading, int returnKind)
{
    return new NetContent(owner, path, loading, returnKind);
}

// Aggregate initialisation is positional, so this order must follow RssMakers' member order;
// RssSwitch reads cachePath, setRssParam, makeChannels and makeArticle from it.
const RssMakers kMakers{&MakeGroups,
                        &CachePath,
                        &KVWebFetch::SetRssParam,
                        &MakeChannels,
                        &MakeArticle,
                        &RssSwitch::OpenChannelManager,
                        &RssSwitch::OpenArticle,
                        &RssSwitch::CloseArticle};

}  // namespace

void InstallRssScreens()
{
    KVMain::InstallRssMakers(&kMakers);
}
