#include "KVMagFileWriter.h"

#include "CheckSizeForKind.h"
#include "KVCoverRecord.h"
#include "KVMagFormat.h"
#include "KVMagHeader.h"
#include "KVMemSource.h"
#include "KVPageTable.h"
#include "ReplyPageTable.h"
#include "StringHelpers.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

using namespace KVMagFormat;

namespace {
uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Length of a {u16 count, units} text at offset inside data, or 0 when it runs past the end.
uint32_t CountedTextSize(const uint8_t* data, uint32_t length, uint32_t offset)
{
    if (uint64_t(offset) + 2 > length)
        return 0;
    const uint64_t size = 2 + 2 * uint64_t(data[offset] | data[offset + 1] << 8);
    return offset + size <= length ? uint32_t(size) : 0;
}
}  // namespace

int KVMagFileWriter::OpenMagFile(const char16_t* path)
{
    m_file.Close();
    m_pageCount = 0;
    m_flagged = 0;
    m_offsets.clear();
    m_pageIds.clear();
    if (!m_file.Open(path, KVFile::kOpenAlwaysReadWrite, KVFile::kShareReadWrite))
        return 0;
    m_size = uint32_t(m_file.GetSize());
    m_cutPending = false;
    ReadTableState();
    return 1;
}

uint32_t KVMagFileWriter::GetPageOffset(uint32_t index)
{
    return m_file.IsOpen() && index < m_pageCount ? m_offsets[index] : kPageMissing;
}

void KVMagFileWriter::ReadTableState()
{
    // A file being resumed already holds its table: later pages are entered by number
    // within it without a new header reply. A new file holds no table yet.
    KVPageTable::Stored table;
    if (m_size < kTableOffset || !KVPageTable::ReadStored(m_file, &table))
        return;
    const size_t used = table.entries.size();
    m_offsets.resize(used);
    m_pageIds.resize(used);
    for (size_t i = 0; i < used; ++i) {
        m_offsets[i] = table.entries[i].recordOffset;
        m_pageIds[i] = table.entries[i].pageId;
        if (table.entries[i].type == 1)
            ++m_flagged;
    }
    m_pageCount = uint16_t(used);
}

int KVMagFileWriter::CloseMagFile()
{
    return m_file.Close();
}

int KVMagFileWriter::WriteAt(uint32_t offset, const void* data, uint32_t n)
{
    if (!m_file.IsOpen() || offset > 0x7FFFFFFF || uint64_t(offset) + n > 0xFFFFFFFFu)
        return 0;
    if (m_file.WriteAt(offset, data, n) != n) {
        // A write the storage cut (a full medium) leaves part of a record past the last good
        // end: it is taken back, here or before the next append, so that the next record goes
        // where this one should have and a resumed file comes out as a clean one.
        m_cutPending = true;
        TakeBackCutWrite();
        return 0;
    }
    if (offset + n > m_size)
        m_size = offset + n;
    return 1;
}

int KVMagFileWriter::TakeBackCutWrite()
{
    // Only a cut write can leave the file longer than m_size: the file is asked then, not
    // before every append.
    if (!m_cutPending)
        return 1;
    if (m_file.GetSize() > m_size && !m_file.SetSize(m_size))
        return 0;
    m_cutPending = false;
    return 1;
}

int KVMagFileWriter::Append(const uint8_t* data, uint32_t n, uint32_t* at)
{
    if (!m_file.IsOpen() || !CheckSizeForKind(3, n) || !TakeBackCutWrite())
        return 0;
    *at = m_size;
    return WriteAt(*at, data, n);
}

int KVMagFileWriter::EnterRecord(uint32_t index, uint32_t at)
{
    // The record is in the file before its entry points at it: a file cut in between holds
    // the page as absent, never an entry pointing past its end.
    uint8_t bytes[4];
    PutU32(bytes, at);
    if (!WriteAt(kTableOffset + kPageEntrySize * index, bytes, 4))
        return 0;
    if (index < m_offsets.size())
        m_offsets[index] = at;
    return 1;
}

int KVMagFileWriter::WriteMagHeader()
{
    uint8_t bytes[kNewFileSize];
    PutU32(bytes, kMagic);
    std::memset(bytes + 4, 0xFF, kNewFileSize - 4);
    return WriteAt(0, bytes, kNewFileSize);
}

int KVMagFileWriter::WriteHeaderReply(const uint8_t* data, uint32_t length)
{
    if (!data || length < kReplyTableOffset)
        return 0;
    // Only entries the reply holds whole are written.
    const uint32_t used = ReplyPageTable::WholeEntries(data, length);
    const uint32_t size = kReplyTableOffset + used * kPageEntrySize;
    uint8_t* copy = new (std::nothrow) uint8_t[size];
    if (!copy)
        return 0;
    std::memcpy(copy, data, size);
    m_flagged = uint8_t(ReplyPageTable::MarkAbsent(copy, used, &m_pageIds));
    m_offsets.assign(used, kPageMissing);
    m_pageCount = uint16_t(used);
    const int ok = WriteAt(kOffPageCount, copy, size);
    delete[] copy;
    return ok;
}

int KVMagFileWriter::AppendInfo(uint32_t magazineId, const uint8_t* data, uint32_t length)
{
    const uint32_t first = CountedTextSize(data, length, 0);
    const uint32_t second = first ? CountedTextSize(data, length, first) : 0;
    if (!second)
        return 0;
    uint32_t at = 0;
    if (!Append(data, length, &at))
        return 0;
    uint8_t header[16];
    PutU32(header, magazineId);
    PutU32(header + 4, at);
    PutU32(header + 8, at + first);
    PutU32(header + 12, at + first + second);
    return WriteAt(kOffMagazineId, header, sizeof header);
}

int KVMagFileWriter::AppendPageByNumber(uint16_t page, const uint8_t* record, uint32_t length)
{
    // A page number from the wire names an entry only within the table.
    if (page < 1 || page > m_pageCount)
        return 0;
    uint32_t at = 0;
    return Append(record, length, &at) && EnterRecord(page - 1u, at);
}

int KVMagFileWriter::AppendPageById(const uint8_t* record, uint32_t length)
{
    // Without a known page count there is no table to look the page up in, only bytes that
    // might be page data.
    if (!record || length < 12 || !m_file.IsOpen() || m_pageCount == 0)
        return 0;
    const uint32_t pageId = GetU32(record + 8);
    // The table is looked up in the first 3072 bytes after the first 20, as the writer keeps it.
    const uint32_t limit = (3072 - (kTableOffset - kNewFileSize)) / kPageEntrySize;
    const uint32_t entries = m_pageCount < limit ? m_pageCount : limit;
    for (uint32_t i = 0; i < entries; ++i) {
        if (m_pageIds[i] == pageId) {
            uint32_t at = 0;
            return Append(record, length, &at) && EnterRecord(i, at);
        }
    }
    return 0;
}

int KVMagFileWriter::AppendCover(const char16_t* coverRecordPath)
{
    uint32_t first = 0;
    if (!m_file.IsOpen())
        return 0;
    if (m_pageCount > 0)
        first = m_offsets[0];
    else if (!m_file.Seek(kTableOffset, KVFile::kSeekBegin) || m_file.ReadDword(&first) != 4)
        return 0;
    if (first != kPageMissing)
        return 1;  // the cover is in the file already
    KVFile cover;
    if (!cover.Open(coverRecordPath, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    const uint32_t size = cover.GetSize();
    if (!size || !CheckSizeForKind(3, size))
        return 0;
    uint8_t* data = new (std::nothrow) uint8_t[size];
    int ok = data && cover.Read(data, size) == size;
    cover.Close();
    uint32_t at = 0;
    ok = ok && Append(data, size, &at) && EnterRecord(0, at);
    delete[] data;
    if (ok)
        KVFile::DeleteFile(coverRecordPath);
    return ok;
}

int KVMagFileWriter::ExtractCover(uint32_t magazineId, const char16_t* magPath, const char16_t* jpegPath)
{
    KVFile probe;
    if (probe.Open(jpegPath, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 1;
    KVFileReader mag;
    if (!mag.Open(magPath, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    // Only the header and the table's first entry are looked at: they are read in one piece
    // and the file's size is asked once. What the file holds of that piece reads as the file
    // itself would: the header, the id, the count, and the first entry when it is there whole.
    const uint32_t size = uint32_t(mag.GetSize());
    uint8_t head[kTableOffset + kPageEntrySize];
    KVMemSource start(head, mag.KVFile::ReadAt(0, head, size < sizeof head ? size : uint32_t(sizeof head)));
    KVMagHeader header;
    KVPageTable::Stored table;
    if (!header.Read(start) || !KVPageTable::ReadStored(start, &table) || table.magazineId != magazineId ||
        table.entries.empty())
        return 0;
    // The cover is the first page.
    const uint32_t at = table.entries[0].recordOffset;
    // No cover record yet: report it missing rather than present.
    if (at == kPageMissing || at >= size)
        return 0;
    const uint32_t room = size - at;
    const uint32_t n = room < kCoverLimit ? room : kCoverLimit;
    uint8_t* record = new (std::nothrow) uint8_t[n];
    uint32_t jpeg = 0;
    int ok = record && mag.ReadAt(at, record, n) && KVCoverRecord::LocatePicture(record, n, &jpeg);
    if (ok) {
        KVFile out;
        ok = out.Open(jpegPath, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite) &&
             out.Write(record + KVCoverRecord::kPictureAt, jpeg) == jpeg;
        out.Close();
        if (!ok)
            KVFile::DeleteFile(jpegPath);  // a cut picture must not pass for the cover later
    }
    delete[] record;
    return ok;
}

void KVMagFileWriter::MagFileName(const char16_t* title, const char16_t* issue, int otherLayout, char16_t* out)
{
    const uint32_t room = kNameUnits - 1 - kNameSuffixUnits - (otherLayout == 1 ? 1 : 0);
    uint32_t n = 0;
    for (const char16_t* part : {title, issue})
        for (uint32_t i = 0; part && part[i] && n < room; ++i) {
            const char16_t c = part[i];
            // Server texts become one plain name: no folder separators, drive or device marks.
            const bool bad = c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' ||
                             c == u'"' || c == u'<' || c == u'>' || c == u'|';
            out[n++] = bad ? u'_' : c;
        }
    // A name of dots alone would name a folder.
    bool dots = true;
    for (uint32_t i = 0; i < n; ++i)
        dots = dots && out[i] == u'.';
    if (n == 0 || dots) {
        WStrCopy(out, u"untitle.hmag");
        return;
    }
    if (otherLayout == 1)
        out[n++] = u'L';
    out[n] = 0;
    WStrAppend(out, kNameSuffix);
}
