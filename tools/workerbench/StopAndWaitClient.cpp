/*
 * Implements StopAndWaitDownload with a small loopback TCP client. Client sends each request as a
 * packet header plus a body encrypted with the session key, numbering requests in sequence. It
 * then reads the fixed header and the body into one reusable buffer, so a body pointer it hands
 * back stays valid only until the next Exchange. StopAndWaitDownload makes its requests in a fixed
 * order (open, header and page table, information block, one per page, close) and writes each
 * piece at its own file offset.
 */
#include "StopAndWaitClient.h"

#include "servicedouble/ByteWriter.h"
#include "servicedouble/PacketHeader.h"
#include "servicedouble/Tea.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace workerbench {

namespace {

using servicedouble::ByteWriter;
using servicedouble::Bytes;

constexpr uint32_t kMagic = 0x4741564B;  // "KVAG" as the file starts with it
// File offsets: the magazine id and three text pointers follow the 4-byte magic, the page count
// starts at 20, and the page table at 56, so 36 header bytes come between them.
constexpr uint32_t kOffMagazineId = 4;
constexpr uint32_t kOffPageCount = 20;
constexpr uint32_t kTableOffset = 56;
// Each table entry begins with a 4-byte file offset, which holds 0xFFFFFFFF until the page is
// written.
constexpr uint32_t kEntrySize = 9;
// Size of the one reply buffer; a reply whose header and body together exceed it is refused.
constexpr uint32_t kMaxPacket = 256000;

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

class Client {
public:
    // The reply buffer is allocated once here and reused by every Exchange.
    explicit Client(const StopAndWaitTarget& t) : m_target(t), m_key(servicedouble::Tea::KeyFromBytes(t.sessionKey.data()))
    {
        m_reply.resize(kMaxPacket);
    }
    ~Client()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    bool Connect()
    {
        // The descriptor is kept even if connect fails, so the destructor still closes it.
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(m_target.contentPort);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }

    // One request out, its whole reply in: the body (status byte first) and its length.
    bool Exchange(uint16_t code, const Bytes& plain, const uint8_t** body, uint32_t* length)
    {
        if (!Send(code, plain) || !Read(m_reply.data(), servicedouble::PacketHeader::kSize))
            return false;
        // The body length sits at byte 11 of the reply header. The body must hold at least its
        // status byte and fit in the buffer after the header.
        const uint32_t bodyLength = Le32(m_reply.data() + 11);
        if (m_reply[0] != servicedouble::PacketHeader::kResponseMark || bodyLength < 1 ||
            bodyLength > kMaxPacket - servicedouble::PacketHeader::kSize ||
            !Read(m_reply.data() + servicedouble::PacketHeader::kSize, bodyLength))
            return false;
        *body = m_reply.data() + servicedouble::PacketHeader::kSize;
        *length = bodyLength;
        // Body and length are filled in even when the status byte is nonzero, but the answer is
        // then false.
        return (*body)[0] == 0;
    }

    bool Send(uint16_t code, const Bytes& plain)
    {
        servicedouble::PacketHeader h;
        h.mark = servicedouble::PacketHeader::kRequestMark;
        h.code = code;
        // Pre-incremented, so the first request carries sequence 1.
        h.sequence = ++m_sequence;
        h.userId = m_target.userId;
        const Bytes packet = servicedouble::BuildPacket(h, servicedouble::Tea::FeedbackEncrypt(plain, m_key));
        for (size_t sent = 0; sent < packet.size();) {
            // MSG_NOSIGNAL makes a closed peer an error return instead of SIGPIPE; the loop
            // resends whatever a partial send left.
            const ssize_t n = send(m_fd, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

private:
    bool Read(uint8_t* out, uint32_t need)
    {
        for (uint32_t have = 0; have < need;) {
            // recv answering 0 (peer closed) or an error stops the read with false.
            const ssize_t n = recv(m_fd, out + have, need - have, 0);
            if (n <= 0)
                return false;
            have += uint32_t(n);
        }
        return true;
    }

    StopAndWaitTarget m_target;
    servicedouble::TeaKey m_key;
    std::vector<uint8_t> m_reply;
    int m_fd = -1;
    uint16_t m_sequence = 0;
};

bool WriteAt(int fd, const void* data, size_t n, uint64_t at)
{
    // pwrite places each piece at an absolute offset regardless of the current file position; a
    // short write counts as failure.
    return pwrite(fd, data, n, off_t(at)) == ssize_t(n);
}

}  // namespace

bool StopAndWaitDownload(const StopAndWaitTarget& t, const std::string& path)
{
    Client c(t);
    if (!c.Connect())
        return false;
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0)
        return false;
    bool ok = false;
    // Every failed step breaks out of this one-pass loop to the close below, with ok still false.
    do {
        const uint8_t* body = nullptr;
        uint32_t length = 0;
        // Open the magazine: status, session, one byte.
        if (!c.Exchange(0x8211, ByteWriter().U32(t.userId).U32(0).U32(t.magazineId).U8(1).Take(), &body, &length) ||
            length < 6)
            break;
        const uint32_t session = Le32(body + 1);
        // Bytes 4 to 19 start as 0xFF and are overwritten later by the magazine id and text
        // pointers.
        uint8_t start[20];
        Put32(start, kMagic);
        std::memset(start + 4, 0xFF, 16);
        if (!WriteAt(fd, start, sizeof start, 0))
            break;
        // Header and page table: status, magazine id, page count, then the header from its own
        // page count on; every page starts absent.
        if (!c.Exchange(0x8221, ByteWriter().U32(session).U32(t.userId).U32(t.magazineId).Take(), &body, &length) ||
            length < 7 + 36)
            break;
        // The header returned after byte 7 starts with the page count, matching file offset 20.
        // With 3 pages the kept part is 36 + 3*9 = 63 bytes, and anything after it is dropped.
        std::vector<uint8_t> table(body + 7, body + length);
        const uint16_t pages = Le16(table.data());
        const uint32_t tableBytes = (kTableOffset - kOffPageCount) + uint32_t(pages) * kEntrySize;
        if (tableBytes > table.size())
            break;
        table.resize(tableBytes);
        for (uint32_t i = 0; i < pages; ++i)
            std::memset(table.data() + (kTableOffset - kOffPageCount) + i * kEntrySize, 0xFF, 4);
        if (!WriteAt(fd, table.data(), table.size(), kOffPageCount))
            break;
        // The next free file offset: 20 plus the header and table, 83 in the 3-page example.
        uint64_t size = kOffPageCount + table.size();
        // Information block: status, magazine id, three counted texts; the header points at them.
        if (!c.Exchange(0x8201, ByteWriter().U32(t.userId).U32(t.magazineId).Take(), &body, &length) || length < 5 + 6)
            break;
        const uint8_t* info = body + 5;
        const uint32_t infoLength = length - 5;
        // Each counted text takes 2 bytes for its count plus 2 per unit; a count of 5 gives 12,
        // and the second text begins right after.
        const uint32_t first = 2 + 2 * Le16(info);
        const uint32_t second = 2 + 2 * Le16(info + first);
        uint8_t pointers[16];
        // Continuing the example, the texts begin at file offsets 83, 95 and 95 plus the second
        // text's size.
        Put32(pointers, t.magazineId);
        Put32(pointers + 4, uint32_t(size));
        Put32(pointers + 8, uint32_t(size + first));
        Put32(pointers + 12, uint32_t(size + first + second));
        if (!WriteAt(fd, info, infoLength, size) || !WriteAt(fd, pointers, sizeof pointers, kOffMagazineId))
            break;
        size += infoLength;
        bool pagesOk = true;
        for (uint16_t p = 1; p <= pages && pagesOk; ++p) {
            // Status, magazine id, session, record count, offset table, then the page number and record.
            pagesOk = c.Exchange(0x8207, ByteWriter().U32(session).U32(t.userId).U32(t.magazineId).U8(1).U16(p).Take(),
                                 &body, &length) &&
                      length > 12 + 2 && body[9] == 1;
            if (!pagesOk)
                break;
            // The offset at body byte 10 points to the page number, and the record follows it.
            const uint32_t at = Le16(body + 10);
            pagesOk = at + 2 < length && Le16(body + at) == p;
            uint8_t entry[4];
            Put32(entry, uint32_t(size));
            // The record is appended at the end of the file, and only then is its offset entered
            // at 56 + (p-1)*9.
            pagesOk = pagesOk && WriteAt(fd, body + at + 2, length - at - 2, size) &&
                      WriteAt(fd, entry, 4, kTableOffset + (p - 1u) * kEntrySize);
            size += length - at - 2;
        }
        // Close the magazine on the server; no reply comes.
        ok = pagesOk && c.Send(0x8213, ByteWriter().U32(t.userId).U32(session).Take());
    } while (false);
    // The file is closed on every path and stays on disk even after a failure.
    return close(fd) == 0 && ok;
}

}  // namespace workerbench
