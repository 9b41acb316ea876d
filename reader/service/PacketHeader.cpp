/*
 * Writes and reads the 15-byte header field by field in one fixed order: mark, version, code,
 * sequence, user id and body length (1+2+2+2+4+4 bytes).
 */
#include "PacketHeader.h"

#include "CRecvPacket.h"
#include "CSendPacket.h"

void PacketHeader::Write(uint8_t out[kSize]) const
{
    CSendPacket p(out, kSize);
    p.WriteByte(mark);
    p.WriteWord(version);
    p.WriteWord(code);
    p.WriteWord(sequence);
    p.WriteDword(userId);
    p.WriteDword(bodyLength);
}

// Read must follow Write's order exactly; reordering either one shifts every later field.
void PacketHeader::Read(const uint8_t in[kSize])
{
    CRecvPacket p(in, kSize);
    p.ReadByte(&mark);
    p.ReadWord(&version);
    p.ReadWord(&code);
    p.ReadWord(&sequence);
    p.ReadDword(&userId);
    p.ReadDword(&bodyLength);
}
