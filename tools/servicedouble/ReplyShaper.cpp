/*
 * Turns reply bodies into wire bytes and sends them, applying the request's faults at each stage.
 * BuildPackets echoes the request's sequence and user id, and ShapePacket bends the status byte,
 * mark and length field. DirectSegments passes packets through unchanged, while GatewaySegments
 * wraps each packet in its own HTTP response or replaces them all with a bare head. Write then
 * sends the segments, one byte per send for ByteWrites and stopping after CutAfter bytes, and
 * tells the caller whether the connection must be closed.
 */
#include "ReplyShaper.h"

#include "ByteWriter.h"
#include "HttpMessage.h"
#include "SocketIo.h"

#include <chrono>
#include <thread>

namespace servicedouble {

namespace {

constexpr size_t kDefaultHeadSplit = 10;
// Byte offset of the body length in the header: mark 1 + version 2 + code 2 + sequence 2 + user id
// 4 = 11.
constexpr size_t kLengthField = 11;

} // namespace

// When a fault is listed more than once, the first entry's value wins.
std::optional<uint32_t> ReplyShaper::Find(const Faults& faults, Fault fault)
{
    for (const Misbehaviour& m : faults)
        if (m.fault == fault)
            return m.value;
    return std::nullopt;
}

std::vector<uint8_t> ReplyShaper::ShapePacket(const Reply& reply, PacketHeader header, const Faults& faults)
{
    std::vector<uint8_t> body = reply.body;
    if (auto status = Find(faults, Fault::Status)) {
        // An empty body gets one byte, so that a forced status still has a byte to overwrite.
        if (body.empty())
            body.push_back(0);
        body[0] = uint8_t(*status);
    }
    header.code = reply.code;
    if (auto mark = Find(faults, Fault::BadMark))
        header.mark = uint8_t(*mark ? *mark : PacketHeader::kRequestMark);
    std::vector<uint8_t> packet = servicedouble::BuildPacket(header, body);
    if (auto length = Find(faults, Fault::OversizeLength)) {
        ByteWriter field;
        // The default is 255986, one above the largest body length; it overwrites the field that
        // BuildPacket set from the real body.
        field.U32(*length ? *length : PacketHeader::kMaxBodyLength + 1);
        std::copy(field.Bytes().begin(), field.Bytes().end(), packet.begin() + kLengthField);
    }
    return packet;
}

std::vector<std::vector<uint8_t>> ReplyShaper::BuildPackets(const Replies& replies, const PacketHeader& request,
                                                            const Faults& faults)
{
    PacketHeader header;
    header.mark = PacketHeader::kResponseMark;
    header.version = 1;
    header.sequence = request.sequence;
    header.userId = request.userId;
    std::vector<std::vector<uint8_t>> packets;
    for (const Reply& reply : replies) {
        // The wrong-sequence copy goes before every reply, not only the first, and gets the same
        // other faults. Sequence 65535 wraps to 0.
        if (Has(faults, Fault::WrongSequence)) {
            PacketHeader wrong = header;
            wrong.sequence = uint16_t(header.sequence + 1);
            packets.push_back(ShapePacket(reply, wrong, faults));
        }
        packets.push_back(ShapePacket(reply, header, faults));
    }
    return packets;
}

std::vector<ReplyShaper::Segment> ReplyShaper::DirectSegments(const std::vector<std::vector<uint8_t>>& packets)
{
    std::vector<Segment> segments;
    for (const auto& p : packets)
        segments.push_back({p, false});
    return segments;
}

std::vector<ReplyShaper::Segment> ReplyShaper::GatewaySegments(const std::vector<std::vector<uint8_t>>& packets,
                                                              const Faults& faults)
{
    // HttpStatus comes before EmptyHttpOk, and both drop every packet to send only a head with
    // zero length.
    if (auto status = Find(faults, Fault::HttpStatus)) {
        std::string head = HttpMessage::ReplyHead(int(*status), 0);
        return {{std::vector<uint8_t>(head.begin(), head.end()), false}};
    }
    if (Has(faults, Fault::EmptyHttpOk)) {
        std::string head = HttpMessage::ReplyHead(200, 0);
        return {{std::vector<uint8_t>(head.begin(), head.end()), false}};
    }
    // Without HttpErrorBody, each packet goes in a 200 response.
    const int status = int(Find(faults, Fault::HttpErrorBody).value_or(200));
    std::vector<Segment> segments;
    const auto split = Find(faults, Fault::SplitHttpHead);
    for (const auto& p : packets) {
        std::string head = HttpMessage::ReplyHead(status, p.size());
        std::vector<uint8_t> bytes(head.begin(), head.end());
        if (split) {
            // A split of 0 means 10 bytes, and a split longer than the head simply sends the whole
            // head first. Only that first part asks for a pause.
            size_t at = std::min<size_t>(*split ? *split : kDefaultHeadSplit, bytes.size());
            segments.push_back({std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(at)), true});
            bytes.erase(bytes.begin(), bytes.begin() + long(at));
        }
        bytes.insert(bytes.end(), p.begin(), p.end());
        segments.push_back({std::move(bytes), false});
    }
    return segments;
}

bool ReplyShaper::Write(int fd, const std::vector<Segment>& segments, const Faults& faults)
{
    const auto cut = Find(faults, Fault::CutAfter);
    const bool byteWrites = Has(faults, Fault::ByteWrites);
    // The cut budget covers all segments together, not each segment.
    size_t budget = cut ? *cut : SIZE_MAX;
    for (const Segment& s : segments) {
        const size_t n = std::min(budget, s.bytes.size());
        // The step is at least 1 so that an empty segment cannot make a zero step.
        const size_t step = byteWrites ? 1 : std::max<size_t>(n, 1);
        for (size_t at = 0; at < n; at += step)
            if (!SocketIo::SendAll(fd, s.bytes.data() + at, std::min(step, n - at)))
                return false;
        budget -= n;
        // Reaching the budget ends the write and asks for a close. With CutAfter=0 nothing is sent
        // at all.
        if (budget == 0)
            return false;
        if (s.pauseAfter)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Any CutAfter asks for a close, even when the budget was larger than the whole reply.
    return !cut;
}

} // namespace servicedouble
