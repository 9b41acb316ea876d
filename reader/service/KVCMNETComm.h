// A direct TCP connection to one of the service's servers: connect, send, and receive
// whole response packets, with the program's waits, the traffic counter and the idle
// rule that decides whether a kept connection may carry the next request.
#pragma once

#include "PacketHeader.h"
#include "ServiceBuildTables.h"

#include <cstdint>

class KVCMNETComm {
public:
    static constexpr uint32_t kChunkSize = 2048;
    static constexpr uint32_t kMaxPacket = 256000;
    static constexpr uint32_t kMaxBodyLength = kMaxPacket - PacketHeader::kSize;
    static constexpr uint32_t kConnectWaitMs = 10000;
    // Two decimal 32-bit numbers and the terminator.
    static constexpr uint32_t kUniqueIdSize = 21;

    // What a reader build changes on its links; each build's start installs its own
    // before the first connection.
    using BuildTable = CommBuildTable;
    static constexpr const BuildTable& kPocketPc = CommBuildTable::kPocketPc;
    static void InstallBuildTable(const BuildTable& table) { BuildTable::Install(table); }
    static const BuildTable& GetBuildTable() { return BuildTable::Installed(); }

    KVCMNETComm();
    virtual ~KVCMNETComm();
    KVCMNETComm(const KVCMNETComm&) = delete;
    KVCMNETComm& operator=(const KVCMNETComm&) = delete;

    // Address in network order. Closes any previous socket first.
    int Connect(uint32_t address, uint16_t port);
    int SendAll(const uint8_t* data, uint32_t length);
    // One whole response packet into buffer (kMaxPacket bytes); total := its length.
    int ReceivePacket(uint8_t* buffer, uint32_t* total);
    void Close();

    // A kept connection may carry the next request: connected, within the build's age
    // rule (7 minutes to send, 10 to receive by default), writable at once, and the
    // server has not closed it.
    int CanSend() const;
    int CanReceive() const;
    int IsConnected() const { return m_connected; }
    uint32_t GetAddress() const { return m_address; }

    // Minute of the day of the last whole packet received; -1 before the first.
    int GetLastActivity() const { return m_lastActivity; }
    void SetLastActivity(int minuteOfDay) { m_lastActivity = minuteOfDay; }

    // 1 and the offset just after "\r\n\r\n" when the head ends within size bytes.
    static int FindHttpBody(const char* data, uint32_t size, uint32_t* bodyOffset);
    // The decimal value of the Content-Length header line of a head (name in any
    // case); 0 when absent or not a number.
    static uint32_t ParseContentLength(const char* head, uint32_t size);
    // First IPv4 address of a host name (network order); 0 when it does not resolve.
    static uint32_t ResolveHost(const char* name);
    // Dotted text to an address (network order); 0 for a missing or malformed text.
    static uint32_t ParseAddress(const char* text);
    // A fresh decimal id from a new GUID's first two 32-bit words ("%u%u");
    // out must hold kUniqueIdSize bytes. 1 made.
    static int MakeUniqueId(char* out);
    // Minute of the day now (hour x 60 + minute, local time).
    static int CurrentMinuteOfDay();

protected:
    // Exactly `need` bytes into out: first the bytes already received, then from the
    // socket. A failure drops the connection (a late reply would else be taken for
    // the next one); a time-out also sets last error 241.
    int ReceiveExactly(uint8_t* out, uint32_t need);
    // Waits for and receives the next chunk when none is left over.
    int FillPending();
    // The one wait of the receive side (the build table's receiveWaitMs): 1 readable; a time-out sets 241.
    int WaitForData();
    uint32_t PendingSize() const { return m_pendingEnd - m_pendingStart; }
    const uint8_t* PendingData() const { return m_chunk + m_pendingStart; }
    void ConsumePending(uint32_t n) { m_pendingStart += n; }
    void MarkActivity();
    static void CountTraffic(uint32_t bytes);

private:
    int IsReusable(int idleMinutes, int idleSeconds) const;

    int m_socket = -1;
    int m_connected = 0;
    int m_lastActivity = -1;
    // Tick count of the last whole packet: elapsed time measured on it stays right across
    // the hour and the day, and a clock set back does not make the link look fresh.
    uint32_t m_lastReplyTick = 0;
    int m_replied = 0;
    uint32_t m_address = 0;
    // Chunk buffer; bytes past the packet that was asked for stay for the next one.
    uint8_t m_chunk[kChunkSize];
    uint32_t m_pendingStart = 0;
    uint32_t m_pendingEnd = 0;
};
