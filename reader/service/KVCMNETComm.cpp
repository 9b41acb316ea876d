/*
 * Wraps one platform socket as a request link: Connect opens and connects it, SendAll pushes a
 * buffer through non-blocking sends, and ReceivePacket reads one header-plus-body packet. Receives
 * first drain m_chunk, which FillPending fills, then read the rest straight into the caller's
 * buffer, so bytes of a following packet stay pending. A failed receive clears m_connected, and
 * each whole packet records its minute of day and tick count, which CanSend and CanReceive test
 * before a kept link is reused. Every byte sent or received goes to the shared traffic counter.
 */
#include "KVCMNETComm.h"

#include "AppController.h"
#include "LastError.h"
#include "SharedByte.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformDevice.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformSocket.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMinutesPerDay = 24 * 60;


uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Start of the line that begins with name (any case) within the head, or -1.
int FindHeaderLine(const char* head, uint32_t size, const char* name)
{
    const uint32_t nameLength = uint32_t(strlen(name));
    // The loop stops once the rest of the head is shorter than the name, so the comparison never
    // reads past size; after a mismatch it skips to just past the next newline.
    for (uint32_t line = 0; line + nameLength <= size;) {
        uint32_t i = 0;
        while (i < nameLength && LowerAscii(head[line + i]) == LowerAscii(name[i]))
            ++i;
        if (i == nameLength)
            return int(line);
        while (line < size && head[line] != '\n')
            ++line;
        ++line;
    }
    return -1;
}

}  // namespace

KVCMNETComm::KVCMNETComm() = default;

KVCMNETComm::~KVCMNETComm()
{
    Close();
}

int KVCMNETComm::Connect(uint32_t address, uint16_t port)
{
    // Closing first also resets the pending offsets, so no bytes of an earlier connection are
    // taken for a new reply.
    Close();
    m_socket = plat::Socket::Open();
    if (m_socket < 0)
        return 0;
    // Below 0x1000000 the last octet is 0, which also covers an unresolved address.
    if (address < 0x1000000 || port == 0) {
        SetLastErrorCode(kErrorBadAddress);
        return 0;
    }
    m_address = address;
    const plat::WaitResult r = plat::Socket::Connect(m_socket, address, port, kConnectWaitMs);
    if (r == plat::WaitResult::TimedOut)
        SetLastErrorCode(kErrorTimeOut);
    // Only Ready counts as connected; any other answer except a time-out returns 0 without setting
    // a last error.
    m_connected = r == plat::WaitResult::Ready ? 1 : 0;
    return m_connected;
}

int KVCMNETComm::SendAll(const uint8_t* data, uint32_t length)
{
    if (m_socket < 0 || !m_connected || !data || length == 0)
        return 0;
    uint32_t sent = 0;
    while (sent < length && m_connected) {
        // A send never blocks: the wait comes only when the connection takes nothing now.
        int n = plat::Socket::Send(m_socket, data + sent, length - sent);
        if (n == 0) {
            const plat::WaitResult r = plat::Socket::WaitWritable(m_socket, GetBuildTable().sendWaitMs);
            if (r == plat::WaitResult::TimedOut) {
                SetLastErrorCode(kErrorTimeOut);
                return 0;
            }
            if (r == plat::WaitResult::Ready)
                continue;
            // Any other wait answer is handled like a failed send and drops the connection.
            n = -1;
        }
        if (n < 0) {
            m_connected = 0;
            return 0;
        }
        sent += uint32_t(n);
        CountTraffic(uint32_t(n));
    }
    return sent == length ? 1 : 0;
}

int KVCMNETComm::WaitForData()
{
    const plat::WaitResult r = plat::Socket::WaitReadable(m_socket, GetBuildTable().receiveWaitMs);
    if (r == plat::WaitResult::TimedOut)
        SetLastErrorCode(kErrorTimeOut);
    return r == plat::WaitResult::Ready ? 1 : 0;
}

int KVCMNETComm::FillPending()
{
    // Leftover bytes of an earlier chunk are used first; only an empty chunk is refilled, with its
    // offsets reset to 0 before the receive.
    if (PendingSize() > 0)
        return 1;
    m_pendingStart = m_pendingEnd = 0;
    const int n = WaitForData() ? plat::Socket::Receive(m_socket, m_chunk, kChunkSize) : -1;
    // A zero-byte receive from a closed peer and a failed wait both drop the connection.
    if (n < 1) {
        m_connected = 0;
        return 0;
    }
    m_pendingEnd = uint32_t(n);
    CountTraffic(uint32_t(n));
    return 1;
}

int KVCMNETComm::ReceiveExactly(uint8_t* out, uint32_t need)
{
    // What the last chunk read beyond the previous packet comes first.
    const uint32_t pending = PendingSize() < need ? PendingSize() : need;
    memcpy(out, PendingData(), pending);
    ConsumePending(pending);
    // The rest goes straight to its place in large reads of exactly what is still missing,
    // so nothing of a following packet is taken; a wait comes only when nothing has arrived.
    for (uint32_t have = pending; have < need;) {
        // ReceiveAvailable answers kNothingYet instead of blocking; only then does the code wait
        // and do a blocking Receive.
        int n = plat::Socket::ReceiveAvailable(m_socket, out + have, need - have);
        if (n == plat::Socket::kNothingYet)
            n = WaitForData() ? plat::Socket::Receive(m_socket, out + have, need - have) : -1;
        if (n < 1) {
            m_connected = 0;
            return 0;
        }
        CountTraffic(uint32_t(n));
        have += uint32_t(n);
    }
    return 1;
}

int KVCMNETComm::ReceivePacket(uint8_t* buffer, uint32_t* total)
{
    if (m_socket < 0 || !m_connected || !buffer || !total)
        return 0;
    // The header comes in the first chunk (or in pieces); it is checked only once it is whole.
    if (!FillPending() || !ReceiveExactly(buffer, PacketHeader::kSize))
        return 0;
    // The body length is the little-endian 32-bit value at byte 11 of the header; a length over
    // kMaxBodyLength would not fit the kMaxPacket buffer, so it drops the link.
    const uint32_t length = ReadLe32(buffer + 11);
    if ((GetBuildTable().checkResponseMark && buffer[0] != PacketHeader::kResponseMark) || length > kMaxBodyLength) {
        m_connected = 0;
        return 0;
    }
    if (!ReceiveExactly(buffer + PacketHeader::kSize, length))
        return 0;
    MarkActivity();
    *total = length + PacketHeader::kSize;
    return 1;
}

void KVCMNETComm::Close()
{
    plat::Socket::Close(m_socket);
    m_socket = -1;
    m_connected = 0;
    m_pendingStart = m_pendingEnd = 0;
}

int KVCMNETComm::IsReusable(int idleMinutes, int idleSeconds) const
{
    // Unread bytes left in the chunk mean the previous reply was not wholly consumed, so the link
    // is not reused.
    if (!m_connected || m_pendingEnd > m_pendingStart)
        return 0;
    if (idleMinutes >= 0) {
        if (m_lastActivity < 0)
            return 0;
        // Counted on the minute of the day: 23:58 is 5 minutes before 00:03.
        const int idle = (CurrentMinuteOfDay() - m_lastActivity + kMinutesPerDay) % kMinutesPerDay;
        if (idle > idleMinutes)
            return 0;
    }
    if (idleSeconds >= 0) {
        // Unsigned tick subtraction stays right across a wrap of the tick counter; with no reply
        // yet the seconds rule fails.
        if (!m_replied || plat::Clock::TickCount() - m_lastReplyTick > uint32_t(idleSeconds) * 1000u)
            return 0;
    }
    return plat::Socket::IsQuietAndWritable(m_socket) ? 1 : 0;
}

int KVCMNETComm::CanSend() const
{
    // Sending applies only the minute rule; -1 skips the seconds rule.
    return IsReusable(GetBuildTable().sendIdleMinutes, -1);
}

int KVCMNETComm::CanReceive() const
{
    return IsReusable(GetBuildTable().receiveIdleMinutes, GetBuildTable().receiveIdleSeconds);
}

void KVCMNETComm::MarkActivity()
{
    m_lastActivity = CurrentMinuteOfDay();
    m_lastReplyTick = plat::Clock::TickCount();
    m_replied = 1;
}

void KVCMNETComm::CountTraffic(uint32_t bytes)
{
    AddShared(AppController::Instance().GetSettings().trafficCounter, bytes);
}

int KVCMNETComm::CurrentMinuteOfDay()
{
    const plat::LocalTime now = plat::Clock::Now();
    return now.hour * 60 + now.minute;
}

int KVCMNETComm::FindHttpBody(const char* data, uint32_t size, uint32_t* bodyOffset)
{
    // Keeping i + 4 <= size holds memcmp within size, so a head shorter than 4 bytes never
    // matches.
    for (uint32_t i = 0; i + 4 <= size; ++i) {
        if (memcmp(data + i, "\r\n\r\n", 4) == 0) {
            *bodyOffset = i + 4;
            return 1;
        }
    }
    return 0;
}

uint32_t KVCMNETComm::ParseContentLength(const char* head, uint32_t size)
{
    const int line = FindHeaderLine(head, size, "Content-Length");
    if (line < 0)
        return 0;
    uint32_t i = uint32_t(line);
    // The value starts after the first colon of the header line; a line that ends before any colon
    // gives 0.
    while (i < size && head[i] != ':' && head[i] != '\r')
        ++i;
    if (i >= size || head[i] != ':')
        return 0;
    ++i;
    while (i < size && head[i] == ' ')
        ++i;
    uint64_t value = 0;
    uint32_t digits = 0;
    // At most 10 digits are summed in 64 bits, so 4294967295 passes the check below and 4294967296
    // fails it; a following character other than CR or space rejects the value.
    for (; i < size && head[i] >= '0' && head[i] <= '9' && digits < 10; ++i, ++digits)
        value = value * 10 + uint32_t(head[i] - '0');
    if (digits == 0 || value > 0xFFFFFFFFu || (i < size && head[i] != '\r' && head[i] != ' '))
        return 0;
    return uint32_t(value);
}

uint32_t KVCMNETComm::ResolveHost(const char* name)
{
    return plat::ResolveHostName(name);
}

uint32_t KVCMNETComm::ParseAddress(const char* text)
{
    uint32_t address = 0;
    return text && plat::ParseDotted(text, &address) ? address : 0;
}

int KVCMNETComm::MakeUniqueId(char* out)
{
    uint8_t guid[16] = {};
    if (!out || !plat::Device::NewGuid(guid))
        return 0;
    // Each 32-bit word prints as at most 10 digits, so both fit kUniqueIdSize (21) with the
    // terminator.
    snprintf(out, kUniqueIdSize, "%u%u", ReadLe32(guid), ReadLe32(guid + 4));
    return 1;
}
