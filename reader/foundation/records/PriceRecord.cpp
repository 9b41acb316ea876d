/*
 * Maps PriceRecord to its 28-byte form, fields in declaration order, each field's name giving its
 * byte offset.
 */
#include "PriceRecord.h"

#include "CRecvPacket.h"
#include "CSendPacket.h"

void PriceRecord::Read(const uint8_t bytes[kSize])
{
    CRecvPacket r(bytes, kSize);
    r.ReadDword(&magazineId);
    r.ReadDword(&value4);
    r.ReadDword(&value8);
    r.ReadByte(&value12);
    r.ReadByte(&value13);
    r.ReadByte(&value14);
    // Byte 15 is padding so that value16 starts at offset 16; it is skipped on read and written as
    // zero.
    r.Skip(1);
    r.ReadDword(&value16);
    r.ReadDword(&value20);
    r.ReadDword(&value24);
}

void PriceRecord::Write(uint8_t bytes[kSize]) const
{
    CSendPacket w(bytes, kSize);
    w.WriteDword(magazineId);
    w.WriteDword(value4);
    w.WriteDword(value8);
    w.WriteByte(value12);
    w.WriteByte(value13);
    w.WriteByte(value14);
    w.WriteByte(0);
    w.WriteDword(value16);
    w.WriteDword(value20);
    w.WriteDword(value24);
}
