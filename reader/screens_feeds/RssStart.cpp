#include "RssStart.h"

#include "KVFile.h"
#include "KVMain.h"
#include "KVWebCache.h"
#include "KVWebFetch.h"
#include "NetContent.h"
#include "RssScreens.h"
#include "StringHelpers.h"

namespace {

int CachePath(const char* text, int kind, char16_t* out, uint32_t units)
{
    KVPath path;
    return out && KVWebCache::CachePath(text, kind, 0, &path) && WStrCopyBounded(out, path.GetFullPath(), units);
}

RssArticleBoard* MakeArticle(KVMain* owner, const char16_t* path, int loading, int returnKind)
{
    return new NetContent(owner, path, loading, returnKind);
}

const RssMakers kMakers{nullptr, &CachePath, &KVWebFetch::SetRssParam, nullptr, &MakeArticle};

}  // namespace

void InstallRssScreens()
{
    KVMain::InstallRssMakers(&kMakers);
}
