// The cached list replies: each list reply is kept as received in its own file, and the
// screens' lists are rebuilt from those files (the catalog, category and book lists), so a
// list can be shown again without the network while it is fresh.
#pragma once

#include "DateStamp.h"
#include "LockedPtrList.h"

#include <cstdint>
#include <vector>

class KVCachedLists {
public:
    // Answers of the loaders.
    enum CacheState { kCacheNone = 0, kCacheFresh = 1, kCacheStale = 2 };
    // Layouts of a cached body: list kinds 0-3, a list by id, categories (4), books (5).
    enum Shape { kShapeList = 0, kShapeById = 1, kShapeCategories = 4, kShapeBooks = 5 };
    // A body larger than the service's receive buffer never came from the service.
    static constexpr uint32_t kMaxBody = 256000;
    static constexpr uint32_t kMaxEntries = 100;

    // The file that keeps the reply of (list kind, variant); 0 when that list has none.
    static int CachePath(int listKind, int variant, char16_t* out);
    static int CachePathById(uint16_t listId, char16_t* out);
    // A cached body as it was received; 0 (body empty) when the file is missing, empty or
    // larger than any reply.
    static int ReadBody(const char16_t* path, std::vector<uint8_t>* body);
    // Writes a reply body anew into its file.
    static int SaveBody(const char16_t* path, const uint8_t* body, uint32_t size);

    // Offline every cached file is fresh; otherwise it must have been written on the day of the
    // reference time (now, or the last login) and at most `minutes` before it.
    static int IsFresh(const char16_t* path, uint32_t minutes, int againstNow);
    // Where the time of the last login comes from (the worker keeps it).
    using StampSource = DateStamp (*)();
    static void SetLoginStampSource(StampSource source);

    // Refill the list the cached file feeds: kCacheNone (the list emptied) when there is no
    // usable file, else kCacheFresh or kCacheStale.
    static int LoadCachedList(int listKind, int variant);
    static int LoadCachedListById(uint16_t listId);
    // The "maglist_f" file of the variant (1-3) as LoadCachedList loads it; answers 1 only when
    // it is fresh, and then also hands its titles (at most the service client's 100) and
    // their flags to the service client's current and flagged magazine lists.
    static int LoadCachedMagList(int variant);

    // Catalog records from count list entries in data; the catalog list is emptied first and
    // keeps nothing of a body that does not hold all of them. 1 when all were read.
    static int ParseListEntries(const uint8_t* data, uint32_t size, uint32_t count);
    // Parses a whole cached body of a shape into the list it feeds (emptied first); 0, with
    // that list left empty, for a body that is short, damaged or lists too many entries.
    static int ParseCachedBody(int shape, const uint8_t* body, uint32_t size);

private:
    static int LoadFile(const char16_t* path, int shape);
};
