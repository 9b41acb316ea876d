#include "KVWebCache.h"

#include "KVCachedLists.h"
#include "KVFile.h"
#include "StringHelpers.h"

#include <cstring>

namespace {

// Only the first occurrence of this mark in the text counts; anything before it is ignored.
constexpr char kUrlMark[] = "http://";

// Widens n bytes of text into out (kMaxPath units); 0 when they do not fit.
int WidenPart(const char* text, uint32_t n, char16_t* out)
{
    // Leaves room for the terminator. Each byte becomes its own code unit, so a multi-byte UTF-8
    // character turns into several units.
    if (n >= kMaxPath)
        return 0;
    for (uint32_t i = 0; i < n; ++i)
        out[i] = char16_t(static_cast<unsigned char>(text[i]));
    out[n] = 0;
    return 1;
}

// A name that stays inside its folder: not "." or "..", and no separator of either kind.
int IsSafeName(const char16_t* name)
{
    if (!name[0] || WStrEqual(name, u".") || WStrEqual(name, u".."))
        return 0;
    for (const char16_t* p = name; *p; ++p)
        if (*p == u'\\' || *p == u'/')
            return 0;
    return 1;
}

} // namespace

int KVWebCache::AddFolder(KVPath* path, const char16_t* name, int create)
{
    if (!path->AddFolder(name))
        return 0;
    // With create 0 the folder is only added to the path in memory; with create 1 the result is 0
    // only when CreateFolder reports kFolderFailed.
    return !create || KVFile::CreateFolder(path->GetBase()) != KVFile::kFolderFailed ? 1 : 0;
}

int KVWebCache::WalkUrl(const char* url, KVPath* path, int create)
{
    char16_t part[kMaxPath];
    const char* p = url;
    // "host/a/b.xml" gives folders "host" and "a" and file "b.xml"; a trailing slash leaves an
    // empty last part, which IsSafeName refuses.
    for (const char* slash; (slash = std::strchr(p, '/')) != nullptr; p = slash + 1) {
        if (slash == p)
            continue; // "//": no folder of an empty name
        if (!WidenPart(p, uint32_t(slash - p), part) || !IsSafeName(part) || !AddFolder(path, part, create))
            return 0;
    }
    return WidenPart(p, uint32_t(std::strlen(p)), part) && IsSafeName(part) && path->SetFileName(part);
}

int KVWebCache::UrlToCachePath(const char* text, KVPath* path, int create)
{
    const char* mark = text && path ? std::strstr(text, kUrlMark) : nullptr;
    if (!mark)
        return 0;
    // sizeof counts the terminator, hence the -1.
    const char* url = mark + sizeof kUrlMark - 1;
    // Walked once without touching the disk, so a refused URL makes no folder.
    KVPath trial = *path;
    if (!WalkUrl(url, &trial, 0))
        return 0;
    if (create && !WalkUrl(url, path, 1))
        return 0;
    *path = trial;
    return 1;
}

int KVWebCache::SetIdFileName(KVPath* path, const char* id)
{
    char16_t name[kMaxPath];
    // The id must be non-empty, and ".xml" must still fit after it: "42" gives "42.xml".
    return id[0] && WidenPart(id, uint32_t(std::strlen(id)), name) && WStrAppendBounded(name, u".xml", kMaxPath) &&
           IsSafeName(name) && path->SetFileName(name);
}

int KVWebCache::CachePath(const char* text, int kind, int create, KVPath* path)
{
    if (!text || !path)
        return 0;
    KVPath p;
    if (!p.SetBase(KVPath::kBaseProgram))
        return 0;
    // Kinds up to 9, negatives included, go under "rss"; all the others go under "system/sysmsg".
    const bool rss = kind <= 9;
    if (!AddFolder(&p, rss ? u"rss" : u"system", create))
        return 0;
    int ok;
    // Kind 0 is the fixed "qorv.xml", kind 1 is "groups/<id>.xml", other rss kinds follow the URL;
    // under "sysmsg", 11 is "msglist.xml", 12 is "<id>.xml" and the rest follow the URL.
    if (kind == 0)
        ok = p.SetFileName(u"qorv.xml");
    else if (kind == 1)
        ok = AddFolder(&p, u"groups", create) && SetIdFileName(&p, text);
    else if (rss)
        ok = UrlToCachePath(text, &p, create);
    else if (!AddFolder(&p, u"sysmsg", create))
        ok = 0;
    else if (kind == 11)
        ok = p.SetFileName(u"msglist.xml");
    else if (kind == 12)
        ok = SetIdFileName(&p, text);
    else
        ok = UrlToCachePath(text, &p, create);
    // On failure the caller's path is left as it was.
    if (ok)
        *path = p;
    return ok;
}

int KVWebCache::CheckWebCache(const char* text, int kind)
{
    KVPath path;
    // Called with create 0, so checking the cache never makes folders.
    if (!CachePath(text, kind, 0, &path))
        return kCacheNone;
    KVFile file;
    // Opened only to learn that the file exists and can be read.
    if (!file.Open(path.GetFullPath(), KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return kCacheNone;
    file.Close();
    // Cached kinds 1 and 2 always count as stale, kinds 3 to 9 always as fresh; kind 0, negative
    // kinds and system kinds are judged by KVCachedLists::IsFresh.
    if (kind == 1 || kind == 2)
        return kCacheStale;
    if (kind >= 3 && kind <= 9)
        return kCacheFresh;
    return KVCachedLists::IsFresh(path.GetFullPath(), 0, 0) ? kCacheFresh : kCacheStale;
}

int KVWebCache::SaveWebReply(const char* text, const uint8_t* data, uint32_t length, int kind)
{
    KVPath path;
    if (!data || !CachePath(text, kind, 1, &path))
        return 0;
    KVFile file;
    if (!file.Open(path.GetFullPath(), KVFile::kCreateAlwaysWrite, KVFile::kShareRead))
        return 0;
    // A short write is caught by comparing the written count with the length.
    const uint32_t written = file.Write(data, length);
    file.Close();
    if (written == length)
        return 1;
    // A cut reply would pass for a cached one and never be fetched again.
    KVFile::DeleteFile(path.GetFullPath());
    return 0;
}
