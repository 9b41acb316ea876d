// Any bytes as one received response packet: the header checks, then the reader of its
// code. Each input is read as it came and once more with the mark and length made to
// fit, so that mutations reach the readers and not only the header check. Replies are
// stored in memory; the files the readers write themselves go to a scratch folder.
// The same bytes also go through the gateway's reply-head parsers.
#include "AppController.h"
#include "DataFolders.h"
#include "FuzzScratch.h"
#include "KVCMWAPComm.h"
#include "KVCommProtocol.h"
#include "KVReplyStore.h"
#include "platform/PlatformPaths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Touches every byte it is handed, so that a pointer or length outside the packet shows.
struct MemoryStore : KVReplyStore {
    uint32_t calls = 0;
    uint8_t sum = 0;

    int Take(const uint8_t* bytes, uint32_t size)
    {
        ++calls;
        for (uint32_t i = 0; i < size; ++i)
            sum = uint8_t(sum + bytes[i]);
        return 1;
    }
    int SaveListReply(int, int, const uint8_t* b, uint32_t n) override { return Take(b, n); }
    int SaveListByIdReply(uint16_t, const uint8_t* b, uint32_t n) override { return Take(b, n); }
    int SavePicture(uint32_t, const uint8_t* b, uint32_t n) override { return Take(b, n); }
    int SaveCover(uint32_t, const uint8_t* r, uint32_t n, const uint8_t* j, uint32_t jn) override
    {
        return Take(r, n) && Take(j, jn);
    }
    int AddPriceRecord(const PriceFields&) override { return Take(nullptr, 0); }
    int WriteMagTable(const uint8_t* b, uint32_t n) override { return Take(b, n); }
    int AppendMagInfo(uint32_t, const uint8_t* b, uint32_t n) override { return Take(b, n); }
    int AppendPageByNumber(uint16_t, const uint8_t* b, uint32_t n) override { return Take(b, n); }
    int AppendPageById(const uint8_t* b, uint32_t n) override { return Take(b, n); }
    int FindContentServer(uint32_t, uint32_t* address) override
    {
        *address = 0x0100007F;
        return 1;
    }
};

KVCommProtocol& FreshClient(MemoryStore* store)
{
    DataFolders::ResetForTests();
    KVCommProtocol::ResetForTests();
    Settings& s = AppController::Instance().GetSettings();
    s.Clear();
    strcpy(s.deviceId, "356938035643809");  // keeps the client from asking for a new one
    KVCommProtocol& client = KVCommProtocol::Instance();
    client.SetReplyStore(store);
    return client;
}

void Dispatch(std::vector<uint8_t> packet)
{
    MemoryStore store;
    KVCommProtocol& client = FreshClient(&store);
    client.DispatchPacket(packet.data(), uint32_t(packet.size()));
    // A second reply on the same client sees what the first one left.
    client.DispatchPacket(packet.data(), uint32_t(packet.size()));
}

void ReadAsReplyHead(const uint8_t* data, size_t size)
{
    if (size > KVCMWAPComm::kMaxReplyHead)
        return;
    const std::vector<char> head(data, data + size);
    uint32_t bodyOffset = 0;
    if (KVCMNETComm::FindHttpBody(head.data(), uint32_t(size), &bodyOffset) && bodyOffset > size)
        __builtin_trap();
    KVCMNETComm::ParseContentLength(head.data(), uint32_t(size));
    const std::string text(head.begin(), head.end());
    KVCMNETComm::ParseAddress(text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    plat::SetProgramFolder(FuzzScratch::Instance().Path().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > KVCommProtocol::kTransferSize)
        return 0;
    std::vector<uint8_t> packet(data, data + size);
    Dispatch(packet);
    if (size >= PacketHeader::kSize) {
        PacketHeader header;
        header.Read(packet.data());
        header.mark = PacketHeader::kResponseMark;
        header.bodyLength = uint32_t(size - PacketHeader::kSize);
        header.Write(packet.data());
        Dispatch(packet);
    }
    ReadAsReplyHead(data, size);
    FuzzScratch::Instance().Empty();
    return 0;
}
