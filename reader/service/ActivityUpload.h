// The upload of the usage statistics ("actrec.dat") to the list and information server: the
// worker's idle check that posts request 0x400E, its transaction, and the packets of
// command 0x8105. Only the reduced build installs it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class KVCommTransaction;

class ActivityUpload {
public:
    static constexpr uint16_t kCommand = 0x8105;
    // Head of every packet: u32 user id, u16 installed version, u8 number of entries.
    static constexpr uint32_t kHeadSize = 7;
    static constexpr uint32_t kMaxEntries = 50;
    // No entry is added to a packet that holds this many bytes already.
    static constexpr uint32_t kPacketFill = 1800;
    // An entry: u32 magazine id, 22 bytes, u32 length of its extra data, the extra data.
    static constexpr uint32_t kEntryFixed = 30;
    static constexpr uint32_t kMaxExtra = 255;

    enum Result { kAllSent = 1, kSendFailed = 0, kInvalid = -1 };
    // Sends one packet (head and entries in clear); 1 sent.
    using PacketSender = std::function<int(const uint8_t* data, uint32_t length)>;

    // The reduced build's start: the worker learns the request and its idle check.
    static void Install();

    // Idle step: posts 0x400E when more than 1024 bytes wait for the upload.
    static void CheckActivityRecordUpload(KVCommTransaction& worker);
    // The transaction of 0x400E: a fresh login, the list server, then the file.
    static int UploadActivityRecord(KVCommTransaction& worker);
    // Enciphers one packet under the session key and sends it as command 0x8105; no reply
    // is awaited. 0 for no data or a failed send.
    static int BuildActivityRecordRequest(const uint8_t* data, uint32_t length);

    // The file part of the upload: takes the record aside, sends it in packets and deletes
    // it once everything went out. A failed send puts it back in front of visits recorded
    // meanwhile; an invalid file is deleted. 1 when everything was sent.
    static int UploadFile(uint32_t userId, uint16_t version, const PacketSender& send);
    // Cuts whole entries into packets and sends each as it is cut; kInvalid when an entry
    // has no magazine, claims more extra data than an entry carries or runs past the end
    // (the packets before the one that would hold it have gone out).
    static int SendPackets(const uint8_t* data, uint32_t length, uint32_t userId, uint16_t version,
                           const PacketSender& send);
};
