/*
 * Reads and writes the 15-byte packet header (1+2+2+2+4+4 bytes: mark, version, code, sequence,
 * user id, body length), and joins a header and a body into one packet.
 */
#include "PacketHeader.h"

#include "ByteReader.h"
#include "ByteWriter.h"

namespace servicedouble {

PacketHeader PacketHeader::Parse(const uint8_t* bytes15)
{
    // The caller must supply at least kSize readable bytes; the reader is bounded to exactly that
    // many.
    ByteReader in(bytes15, kSize);
    PacketHeader h;
    h.mark = uint8_t(in.U8());
    h.version = uint16_t(in.U16());
    h.code = uint16_t(in.U16());
    h.sequence = uint16_t(in.U16());
    h.userId = in.U32();
    h.bodyLength = in.U32();
    return h;
}

void PacketHeader::AppendTo(std::vector<uint8_t>& out) const
{
    ByteWriter w;
    w.U8(mark).U16(version).U16(code).U16(sequence).U32(userId).U32(bodyLength);
    out.insert(out.end(), w.Bytes().begin(), w.Bytes().end());
}

std::vector<uint8_t> BuildPacket(PacketHeader header, const std::vector<uint8_t>& body)
{
    // Whatever length the caller set is replaced by the real body size, so a deliberately wrong
    // length has to be patched into the built packet afterwards.
    header.bodyLength = uint32_t(body.size());
    std::vector<uint8_t> packet;
    packet.reserve(PacketHeader::kSize + body.size());
    header.AppendTo(packet);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

} // namespace servicedouble
