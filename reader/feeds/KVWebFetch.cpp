#include "KVWebFetch.h"

#include "CriticalSection.h"
#include "EventCodes.h"
#include "KVCMWAPComm.h"
#include "KVCommProtocol.h"
#include "KVFile.h"
#include "KVWebCache.h"
#include "LastError.h"
#include "StringHelpers.h"
#include "platform/PlatformEndpoints.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

std::atomic<KVWebFetch::UiPoster> g_poster{nullptr};

// The parameter is set by the screens and read by the worker.
CriticalSection g_paramLock;
char g_rssParam[KVWebFetch::kRssParamSize] = {};

// The web connection of its own, made on first use, and where it was connected.
struct WebLink {
    KVCMWAPComm* connection = nullptr;
    uint32_t address = 0;
    uint16_t port = 0;
    uint8_t* transfer = nullptr;
};
WebLink g_link;

// Appends text to out (length so far in *used); 0 when it does not fit.
int AppendQuery(char* out, uint32_t capacity, uint32_t* used, const char* text)
{
    const size_t n = std::strlen(text);
    if (n >= capacity - *used)
        return 0;
    std::memcpy(out + *used, text, n + 1);
    *used += uint32_t(n);
    return 1;
}

const char* QueryPrefix(int kind)
{
    if (kind == 1)
        return "channelList?ClassID=";
    if (kind == 12)
        return "MSGCONTENT?ID=";
    return "";
}

} // namespace

void KVWebFetch::SetUiPoster(UiPoster poster)
{
    g_poster.store(poster);
}

void KVWebFetch::Notify(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    if (UiPoster poster = g_poster.load())
        poster(message, wParam, lParam);
}

void KVWebFetch::SetRssParam(const char* text)
{
    g_paramLock.Enter();
    g_rssParam[0] = 0;
    if (text && std::strlen(text) < kRssParamSize)
        std::strcpy(g_rssParam, text);
    g_paramLock.Leave();
}

uint32_t KVWebFetch::BuildRssUrl(const char* text, int kind, char* out, uint32_t capacity)
{
    if (!text || !out || capacity == 0)
        return 0;
    out[0] = 0;
    uint32_t used = 0;
    int ok = AppendQuery(out, capacity, &used, QueryPrefix(kind)) && AppendQuery(out, capacity, &used, text);
    if (ok && kind == 2) {
        g_paramLock.Enter();
        char param[kRssParamSize];
        std::memcpy(param, g_rssParam, kRssParamSize);
        g_paramLock.Leave();
        ok = AppendQuery(out, capacity, &used, "?reqRSS=") && AppendQuery(out, capacity, &used, param);
    }
    if (!ok) {
        out[0] = 0;
        return 0;
    }
    return used;
}

int KVWebFetch::Fail(int kind, uint32_t error)
{
    // The kind names the fetch that failed, as 0x301C's does the one that came.
    Notify(notify::kError, notify::ErrorParam(error, uint32_t(kind)), request::kWebContentQuiet);
    return 0;
}

int KVWebFetch::ConnectWeb(KVCMWAPComm* web)
{
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    const bool direct = protocol.GetMode() == KVCommProtocol::kModeDirect;
    if (direct && protocol.GetRssServer() == 0)
        protocol.ReadServerAddresses();
    const uint32_t address = direct ? protocol.GetRssServer() : plat::Endpoints::GatewayAddress();
    const uint16_t port = direct ? KVCommProtocol::kWebPort : KVCMWAPComm::kGatewayPort;
    // A kept connection serves only while it leads where this request goes.
    const bool kept = g_link.address == address && g_link.port == port && (direct ? web->CanSend() : web->CanReceive());
    if (kept)
        return 1;
    g_link.address = 0;
    if (!web->Connect(address, port))
        return 0;
    g_link.address = address;
    g_link.port = port;
    return 1;
}

int KVWebFetch::Exchange(const char* query, uint32_t queryLength, uint8_t* buffer, uint32_t* replyLength)
{
    if (!g_link.connection)
        g_link.connection = new (std::nothrow) KVCMWAPComm();
    KVCMWAPComm* web = g_link.connection;
    if (!web || !ConnectWeb(web))
        return 0;
    const uint32_t rss = KVCommProtocol::Instance().GetRssServer();
    const int head = rss ? web->BuildHead(rss, KVCommProtocol::kWebPort, queryLength)
                         : web->BuildHeadForHost(KVCommProtocol::kRssHost, KVCommProtocol::kWebPort, queryLength);
    const uint32_t headLength = head ? web->CopyHead(buffer, KVCMNETComm::kMaxPacket) : 0;
    if (!headLength)
        return 0;
    std::memcpy(buffer + headLength, query, queryLength);
    return web->SendAll(buffer, headLength + queryLength) && web->ReceivePacket(buffer, replyLength);
}

int KVWebFetch::FetchWebContent(const char* text, int kind, int tag)
{
    if (!text)
        return 0;
    // What the storage refused before this fetch is no reason for its failure.
    KVFile::ClearStorageFault();
    char query[kMaxQuery + 1];
    const uint32_t queryLength = BuildRssUrl(text, kind, query, sizeof query);
    if (!queryLength)
        return Fail(kind);
    if (!g_link.transfer)
        g_link.transfer = new (std::nothrow) uint8_t[KVCMNETComm::kMaxPacket];
    uint32_t replyLength = 0;
    if (!g_link.transfer || !Exchange(query, queryLength, g_link.transfer, &replyLength))
        return Fail(kind);
    // A reply that could not be kept is no content for the screens to show; when the storage
    // refused it, the failure says so, for the screens to name the storage, not the link.
    if (!KVWebCache::SaveWebReply(text, g_link.transfer, replyLength, kind))
        return Fail(kind, StorageErrorOfLastFileChange());
    Notify(notify::kWebContentReady, uint32_t(kind), uint32_t(tag));
    return 1;
}

void KVWebFetch::ResetForTests()
{
    delete g_link.connection;
    delete[] g_link.transfer;
    g_link = WebLink();
    SetRssParam(nullptr);
}
