#include "ActivityUpload.h"

#include "ActivityRecord.h"
#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "KVCMWAPComm.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "PacketHeader.h"
#include "SharedByte.h"
#include "TeaCipher.h"

namespace {

uint32_t GetU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void WriteHead(uint8_t* at, uint32_t userId, uint16_t version, uint8_t count)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(userId >> (8 * i));
    at[4] = uint8_t(version);
    at[5] = uint8_t(version >> 8);
    at[6] = count;
}

// The size of the entry at pos, or 0 when it makes the file invalid.
uint32_t EntrySize(const uint8_t* data, uint32_t length, uint32_t pos)
{
    if (length - pos < ActivityUpload::kEntryFixed || GetU32(data + pos) == 0)
        return 0;
    const uint32_t extra = GetU32(data + pos + ActivityUpload::kEntryFixed - 4);
    if (extra > ActivityUpload::kMaxExtra || extra > length - pos - ActivityUpload::kEntryFixed)
        return 0;
    return ActivityUpload::kEntryFixed + extra;
}

// A packet never grows past what the packet buffers of every other request hold once
// enciphered.
bool Fits(uint32_t packetLength)
{
    return TeaPaddedLength(packetLength) <= KVCommProtocol::kPacketSize;
}

}  // namespace

void ActivityUpload::Install()
{
    KVCommTransaction::SetActivityUpload(&CheckActivityRecordUpload, &UploadActivityRecord);
}

void ActivityUpload::CheckActivityRecordUpload(KVCommTransaction& worker)
{
    if (ActivityRecord::PendingBytes() > ActivityRecord::kUploadThreshold)
        worker.PostRequest(request::kActivityUpload, 0, 0, 3);
}

int ActivityUpload::UploadActivityRecord(KVCommTransaction& worker)
{
    // Nothing of the upload is shown: its failures post no error.
    if (!worker.KeepAlive() && !worker.Login(1))
        return 0;
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    if (!protocol.Connect(KVCommProtocol::kListServer))
        return 0;
    const uint16_t version = LoadShared(AppController::Instance().GetSettings().installedVersion);
    return UploadFile(DataFolders::Instance().GetUserId(), version, [&protocol](const uint8_t* data, uint32_t length) {
        // The gateway's connection is closed after each packet; the next one opens it again.
        return protocol.Connect(KVCommProtocol::kListServer) && BuildActivityRecordRequest(data, length);
    });
}

int ActivityUpload::BuildActivityRecordRequest(const uint8_t* data, uint32_t length)
{
    if (!data || length == 0 || !Fits(length))
        return 0;
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    // Own buffers: the protocol's plain and packet buffers are smaller than a packet of
    // entries may be.
    std::vector<uint8_t> cipher(TeaPaddedLength(length));
    uint32_t cipherLength = 0;
    if (!TeaFeedbackEncrypt(data, length, protocol.GetSessionKey(), cipher.data(), &cipherLength))
        return 0;
    protocol.BuildHeader(PacketHeader::kRequestMark, PacketHeader::kVersion, kCommand, protocol.GetUserId(),
                         cipherLength);
    if (!protocol.Send(cipher.data(), cipherLength))
        return 0;
    // The service sends nothing back, but the gateway answers every POST: that answer must
    // not be taken for the next request's reply.
    if (protocol.GetMode() == KVCommProtocol::kModeGateway && protocol.GetGatewayConnection())
        protocol.GetGatewayConnection()->Close();
    return 1;
}

int ActivityUpload::SendPackets(const uint8_t* data, uint32_t length, uint32_t userId, uint16_t version,
                                const PacketSender& send)
{
    // Packets go out as they are cut: the entries before a broken one reach the service, the
    // packet that would hold it is not sent and the rest of the file is given up.
    std::vector<uint8_t> packet;
    for (uint32_t pos = 0; pos < length;) {
        packet.assign(kHeadSize, 0);
        uint32_t count = 0;
        while (pos < length && packet.size() < kPacketFill && count < kMaxEntries) {
            const uint32_t size = EntrySize(data, length, pos);
            if (!size)
                return kInvalid;
            if (count > 0 && !Fits(uint32_t(packet.size()) + size))
                break;
            packet.insert(packet.end(), data + pos, data + pos + size);
            pos += size;
            ++count;
        }
        WriteHead(packet.data(), userId, version, uint8_t(count));
        if (!send(packet.data(), uint32_t(packet.size())))
            return kSendFailed;
    }
    return kAllSent;
}

int ActivityUpload::UploadFile(uint32_t userId, uint16_t version, const PacketSender& send)
{
    if (ActivityRecord::PendingBytes() < ActivityRecord::kUploadThreshold)
        return 0;
    // Taken aside first: visits the viewer ends meanwhile go to a fresh record.
    std::vector<uint8_t> data;
    if (!ActivityRecord::TakeAside(&data)) {
        ActivityRecord::PutBack();
        return 0;
    }
    switch (SendPackets(data.data(), uint32_t(data.size()), userId, version, send)) {
    case kAllSent: ActivityRecord::DropAside(); return 1;
    case kInvalid: ActivityRecord::DropAside(); return 0;
    default: ActivityRecord::PutBack(); return 0;
    }
}
