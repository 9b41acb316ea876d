// Any bytes as a downloaded feed: the XML loading and the feed document in each of its
// three layouts, bare or inside the frame of that layout so that the walk goes deep;
// and the same bytes as a server's id or URL, whose cache path must stay in its folder.
#include "FeedDocument.h"
#include "KVWebCache.h"
#include "StringHelpers.h"
#include "XmlLoader.h"
#include "platform/PlatformPaths.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The XML library leaks the text node it made when it refuses character data after the
// root element; the leak is the library's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libixml.so\n";
}

namespace {

struct Frame {
    const char* open;
    const char* close;
};

const Frame kFrames[3] = {
    {"<groups><group><name>n</name><web><title>", "</title></web></group></groups>"},
    {"<channel><title>t</title><item><title>", "</title><link>l</link></item></channel>"},
    {"<web><title>t</title><content>", "</content><img><url>u</url></img></web>"},
};

std::string g_folder;
std::string g_fileHost;
std::u16string g_filePath;

void RemoveFolder()
{
    std::remove(g_fileHost.c_str());
    std::remove(g_folder.c_str());
}

void TouchText(const char16_t* text)
{
    if (text && WStrLen(text) > 0x7FFFFFFF)
        std::abort();
}

void Walk(const FeedDocument& doc)
{
    for (uint32_t g = 0; g <= doc.GetGroupCount(); ++g) {
        TouchText(doc.GetGroupName(g));
        for (uint32_t e = 0; e <= doc.GetItemCount(g); ++e) {
            TouchText(doc.GetItemTitle(g, e));
            TouchText(doc.GetItemLink(g, e));
            TouchText(doc.GetItemDate(g, e));
        }
    }
    TouchText(doc.GetContentTitle());
    TouchText(doc.GetContentText());
    for (uint32_t i = 0; i <= doc.GetImageCount(); ++i) {
        TouchText(doc.GetImageTitle(i));
        TouchText(doc.GetImageLink(i));
    }
}

// A cache path never climbs out of its folder.
void CheckCachePath(const std::string& text, int kind)
{
    KVPath path;
    if (!KVWebCache::CachePath(text.c_str(), kind, 0, &path))
        return;
    const std::u16string full = path.GetFullPath();
    if (full.find(u"\\..\\") != std::u16string::npos || full.find(u"/") != std::u16string::npos ||
        (full.size() >= 3 && full.compare(full.size() - 3, 3, u"\\..") == 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_feeds.XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    plat::SetProgramFolder(folder);
    g_folder = folder;
    g_fileHost = g_folder + "/feed.xml";
    std::atexit(RemoveFolder);
    for (char c : g_fileHost)
        g_filePath.push_back(c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 16))
        return 0;
    const uint8_t control = data[0];
    const int layout = control % 3;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text.resize(std::strlen(text.c_str()));
    if (control & 4)
        text = kFrames[layout].open + text + kFrames[layout].close;

    {
        FeedDocument doc(text.c_str(), layout);
        Walk(doc);
    }
    if (control & 8) {
        // The file road: byte-order mark handling and reading through the reader's files.
        if (FILE* f = std::fopen(g_fileHost.c_str(), "wb")) {
            std::fwrite(data + 1, 1, size - 1, f);
            std::fclose(f);
            FeedDocument doc(g_filePath.c_str(), layout);
            Walk(doc);
        }
    }
    CheckCachePath(text, control >> 4);
    CheckCachePath(text, 1);
    CheckCachePath(text, 12);
    return 0;
}
