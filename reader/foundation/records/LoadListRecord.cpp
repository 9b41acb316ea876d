/*
 * Converts one LoadListRecord to and from its fixed 336-byte form, reading and writing the fields
 * strictly in declaration order, so Read and Write must change together. Each text field is copied
 * as a whole run of UTF-16 units rather than up to a terminator, so the layout never depends on
 * the text held.
 */
#include "LoadListRecord.h"

#include "CRecvPacket.h"
#include "CSendPacket.h"

namespace {
void ReadUnits(CRecvPacket& r, char16_t* out, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t u = 0;
        r.ReadWord(&u);
        out[i] = char16_t(u);
    }
    // Forcing the last unit to zero makes a field that fills all n units in the file still read as
    // a terminated string of at most n - 1 units.
    out[n - 1] = 0;  // a name always ends inside its field
}

void WriteUnits(CSendPacket& w, const char16_t* text, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        w.WriteWord(uint16_t(text[i]));
}
}  // namespace

void LoadListRecord::Read(const uint8_t bytes[kSize])
{
    CRecvPacket r(bytes, kSize);
    r.ReadDword(&magazineId);
    r.ReadDword(&titleId);
    r.ReadDword(&serverAddress);
    r.ReadDword(&serverWord);
    ReadUnits(r, title, kTextUnits);
    ReadUnits(r, issue, kTextUnits);
    ReadUnits(r, third, kTextUnits);
    r.ReadWord(&lastPage);
    r.ReadWord(&pageCount);
    r.ReadWord(&issueValue);
    r.ReadByte(&otherLayout);
    r.ReadByte(&downloadState);
    r.ReadByte(&viewMark);
    r.ReadByte(&complete);
    r.ReadByte(&bookmarkCount);
    r.ReadByte(&stopReason);
    for (auto& name : bookmarkNames)
        ReadUnits(r, name, kBookmarkUnits);
    for (uint16_t& page : bookmarkPages)
        r.ReadWord(&page);
    // The count is held to the three bookmark slots so a larger byte cannot index past
    // bookmarkNames or bookmarkPages; all three names and pages were read whatever it said.
    if (bookmarkCount > 3)
        bookmarkCount = 3;
}

void LoadListRecord::Write(uint8_t bytes[kSize]) const
{
    CSendPacket w(bytes, kSize);
    w.WriteDword(magazineId);
    w.WriteDword(titleId);
    w.WriteDword(serverAddress);
    w.WriteDword(serverWord);
    WriteUnits(w, title, kTextUnits);
    WriteUnits(w, issue, kTextUnits);
    WriteUnits(w, third, kTextUnits);
    w.WriteWord(lastPage);
    w.WriteWord(pageCount);
    w.WriteWord(issueValue);
    w.WriteByte(otherLayout);
    w.WriteByte(downloadState);
    w.WriteByte(viewMark);
    w.WriteByte(complete);
    w.WriteByte(bookmarkCount);
    w.WriteByte(stopReason);
    for (const auto& name : bookmarkNames)
        WriteUnits(w, name, kBookmarkUnits);
    for (uint16_t page : bookmarkPages)
        w.WriteWord(page);
    // The fields end at byte 334 (16 + 180 + 6 + 6 + 120 + 6); this zero word fills the record out
    // to kSize, 336.
    w.WriteWord(0);
}
