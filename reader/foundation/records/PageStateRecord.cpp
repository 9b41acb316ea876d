/*
 * Parses and builds the page-state file, in which the head (4-byte id plus 2-byte count) takes
 * slot 0 of 6-byte slots and entry i sits in slot i + 1.
 */
#include "PageStateRecord.h"

#include "CSendPacket.h"
#include "KVMemReader.h"

int PageStateRecord::Parse(const uint8_t* bytes, uint32_t size)
{
    entries.clear();
    magazineId = 0;
    KVMemReader reader(bytes, size);
    uint16_t count = 0;
    if (!reader.ReadDword(&magazineId) || !reader.ReadWord(&count))
        return 0;
    // The head takes one entry's room; the count never claims more than the file holds.
    const uint32_t present = size / kEntrySize - 1;
    // Example: 20 bytes give 20 / 6 - 1 = 2 entries present, so a stored count of 5 is cut to 2.
    const uint32_t n = count < present ? count : present;
    entries.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        // Each entry is read from the start of its slot, (i + 1) x 6 bytes in.
        reader.Seek(int32_t((i + 1) * kEntrySize), KVMemReader::kFromStart);
        reader.ReadDword(&entries[i].key);
        reader.ReadByte(&entries[i].wanted);
        reader.ReadByte(&entries[i].received);
    }
    return 1;
}

std::vector<uint8_t> PageStateRecord::Serialize() const
{
    // Zero-filled and sized for the head slot plus one slot per entry, so 3 entries make 24 bytes.
    std::vector<uint8_t> bytes((entries.size() + 1) * kEntrySize, 0);
    CSendPacket out(bytes.data(), uint32_t(bytes.size()));
    out.WriteDword(magazineId);
    out.WriteWord(GetCount());
    for (const PageStateEntry& e : entries) {
        out.WriteDword(e.key);
        out.WriteByte(e.wanted);
        out.WriteByte(e.received);
    }
    return bytes;
}
