// A received packet goes to its reader only when its header marks a response of exactly
// the length that arrived; the readers then take hostile bodies without reading outside them.
#include "ProtocolFixture.h"

#include "AppController.h"
#include "DataFolders.h"
#include "platform/PlatformPaths.h"

#include "servicedouble/PacketHeader.h"
#include "servicedouble/ReplyBuilder.h"

#include <cstring>

using RB = servicedouble::ReplyBuilder;

namespace {

// SetUp resets the controller, data folders and protocol singletons against a fresh temporary
// program folder, then points the client at the recording store; TearDown resets them again so no
// state carries into the next test.
class DispatchPacket : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetProgramFolder(dir.Str());
        AppController::ResetForTests();
        DataFolders::ResetForTests();
        KVCommProtocol::ResetForTests();
        strcpy(AppController::Instance().GetSettings().deviceId, "356938035643809");
        Client().SetReplyStore(&store);
    }
    void TearDown() override
    {
        KVCommProtocol::ResetForTests();
        AppController::ResetForTests();
        DataFolders::ResetForTests();
        plat::SetProgramFolder("");
    }

    KVCommProtocol& Client() { return KVCommProtocol::Instance(); }
    static Bytes Packet(uint16_t code, const Bytes& body)
    {
        servicedouble::PacketHeader header;
        header.code = code;
        return servicedouble::BuildPacket(header, body);
    }
    // The packet is taken by value so callers can pass temporaries, and its size is narrowed to
    // the 32-bit length the client reads.
    int Dispatch(Bytes packet) { return Client().DispatchPacket(packet.data(), uint32_t(packet.size())); }

    TempDir dir;
    RecordingStore store;
};

}  // namespace

TEST_F(DispatchPacket, HeaderDecidesWhetherTheBodyIsRead)
{
    const Bytes good = Packet(0x8212, RB::OpenMagazine(7001));
    Bytes requestMark = good;
    // Same body and length as the good packet, but the header's first byte no longer marks a
    // response.
    requestMark[0] = 0xF1;
    Bytes longer = good;
    // One trailing byte more than the header announces, so the length check fails.
    longer.push_back(0);
    const Bytes unknownCode = Packet(0x8213, RB::OpenMagazine(7002));
    for (const Bytes& refused : {requestMark, longer, unknownCode, Bytes(good.begin(), good.begin() + 14)})
        EXPECT_EQ(Dispatch(refused), 0);
    // Had any refused packet reached the open-magazine reader, its reply would have set a session
    // here.
    EXPECT_EQ(Client().GetMagazineSession(), 0u);
    EXPECT_EQ(Dispatch(good), 1);
    EXPECT_EQ(Client().GetMagazineSession(), 7001u);
}
