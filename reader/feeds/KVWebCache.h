// The files in which the web fetch keeps its replies: which file a query's reply goes to,
// whether a posted query needs the network at all, and the saving of a reply.
#pragma once

#include "KVClientFiles.h"
#include "KVPath.h"

#include <cstdint>

class KVWebCache {
public:
    // The worker's own answers of a cache check, since it asks the web cache through them.
    using CacheState = KVClientFiles::CacheState;
    static constexpr CacheState kCacheNone = KVClientFiles::kCacheNone;
    static constexpr CacheState kCacheFresh = KVClientFiles::kCacheFresh;
    static constexpr CacheState kCacheStale = KVClientFiles::kCacheStale;

    // The cache file of a URL below path's base: after "http://" every part ended by '/'
    // becomes a folder (made when create is set) and the rest the file name. 0, with path
    // unchanged and no folder made, when the text has no "http://", no file name, or a
    // part that could leave the folder ("." or "..", a backslash) or does not fit.
    static int UrlToCachePath(const char* text, KVPath* path, int create);
    // The cache file of a query of a kind, its folders made when create is set.
    static int CachePath(const char* text, int kind, int create, KVPath* path);
    // kCacheNone (no file), kCacheFresh or kCacheStale (to be fetched again); freshness
    // is that of the cached lists (KVCachedLists::IsFresh).
    static int CheckWebCache(const char* text, int kind);
    // 1 when the reply was written whole into its cache file; a reply that cannot be
    // written whole leaves no file behind.
    static int SaveWebReply(const char* text, const uint8_t* data, uint32_t length, int kind);

private:
    static int WalkUrl(const char* url, KVPath* path, int create);
    static int AddFolder(KVPath* path, const char16_t* name, int create);
    static int SetIdFileName(KVPath* path, const char* id);
};
