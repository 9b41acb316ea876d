/*
 * Reads a magazine file into the blobs the content server serves. Parse() works on a local
 * MagazineFile and copies it out only when the header, page table, page records and header texts
 * all check out, so *out is untouched on failure. The header is rebuilt with every page marked
 * absent, each page record is copied whole, the three texts become the info blob, and the cover's
 * background picture is taken from the first page. Offer() then puts all of it into a
 * ServiceModel.
 */
#include "MagazineFile.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "SampleData.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace servicedouble {

namespace {

constexpr size_t kPageCountAt = 20;
constexpr size_t kActionOffsetAt = 48;
constexpr size_t kOptionalAt = 52;
constexpr size_t kTableAt = 56;
constexpr size_t kEntrySize = 9;
constexpr size_t kRecordHeaderSize = 17;
constexpr uint32_t kAbsent = 0xFFFFFFFF;

bool HasTag(const Bytes& b, size_t at, const char* tag)
{
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// A u32 of the file; the caller has checked that it lies inside.
uint32_t U32At(const Bytes& b, size_t at)
{
    return ByteReader(b.data() + at, 4).U32();
}

std::string PageName(size_t index)
{
    return "page " + std::to_string(index + 1);
}

} // namespace

int MagazineFile::Load(const std::string& path, MagazineFile* out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return 0;
    }
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = "cannot read " + path;
        return 0;
    }
    // Load only opens and reads the whole file into memory; every format check happens in Parse.
    return Parse(file, out, error);
}

int MagazineFile::Parse(const Bytes& file, MagazineFile* out, std::string* error)
{
    MagazineFile m;
    if (!m.ParseHeader(file, error) || !m.ParseTexts(file, error))
        return 0;
    m.TakeCoverPicture();
    *out = std::move(m);
    return 1;
}

int MagazineFile::ParseHeader(const Bytes& file, std::string* error)
{
    if (!HasTag(file, 0, "KVAG") && !HasTag(file, 0, "jmag")) {
        *error = "not a magazine file (no magic)";
        return 0;
    }
    // At least 56 bytes are needed because the page count at 20 and the word at 52 are read
    // unconditionally.
    if (file.size() < kTableAt) {
        *error = "the file ends inside its header";
        return 0;
    }
    // The optional u32 at 52: a large value is the first table entry's record offset instead.
    const uint32_t optional = U32At(file, kOptionalAt);
    // Values 0 to 10 and 0xFFFFFFFF leave the table at 56; any other value means the table begins
    // at 52.
    const size_t tableAt = optional <= 10 || optional == kAbsent ? kTableAt : kOptionalAt;
    return ParsePages(file, tableAt, error);
}

int MagazineFile::ParsePages(const Bytes& file, size_t tableAt, std::string* error)
{
    const uint16_t count = uint16_t(file[kPageCountAt] | file[kPageCountAt + 1] << 8);
    if (count == 0) {
        *error = "the magazine has no pages";
        return 0;
    }
    // Each entry is 9 bytes: record offset, page id and a type byte; 10 pages from 56 need 146
    // bytes.
    if (tableAt + count * kEntrySize > file.size()) {
        *error = "the page table runs past the end of the file";
        return 0;
    }
    // The header as the content server sends it: the table always at 56 and every page not yet
    // downloaded; the magazine-level action block is not among the replies, so it is not named.
    ByteWriter header;
    // The rebuilt header starts with file bytes 20 to 47 (28 bytes) and two zero u32 in place of
    // the words at 48 and 52, then one 9-byte entry per page: 36 + 9 × count bytes.
    header.Raw(file.data() + kPageCountAt, kActionOffsetAt - kPageCountAt).U32(0).U32(0);
    for (size_t i = 0; i < count; ++i) {
        ByteReader entry(file.data() + tableAt + i * kEntrySize, kEntrySize);
        const uint32_t offset = entry.U32();
        const uint32_t pageId = entry.U32();
        const uint8_t type = uint8_t(entry.U8());
        // The offset is written as 0xFFFFFFFF for every page, whether or not the file holds its
        // record.
        header.U32(kAbsent).U32(pageId).U8(type);
        Bytes record;
        if (offset != kAbsent) {
            // Requiring the 17-byte record header to fit also keeps file.size() - offset - 8 below
            // from underflowing.
            if (size_t(offset) + kRecordHeaderSize > file.size()
                || !(HasTag(file, offset, "PAGE") || HasTag(file, offset, "CONT"))) {
                *error = PageName(i) + ": no page record at offset " + std::to_string(offset);
                return 0;
            }
            const uint32_t length = U32At(file, offset + 4);
            if (length == 0 || length > file.size() - offset - 8) {
                *error = PageName(i) + ": the record's length runs past the end of the file";
                return 0;
            }
            if (U32At(file, offset + 8) != pageId) {
                *error = PageName(i) + ": the record's page id differs from the page table's";
                return 0;
            }
            // The record is copied with its 8-byte tag and length prefix: offset 1000 and length
            // 500 take file bytes 1000 to 1507.
            record.assign(file.begin() + offset, file.begin() + offset + 8 + length);
        }
        // A page with offset 0xFFFFFFFF still gets a slot, empty, so pages[i] always matches table
        // entry i.
        blobs.pages.push_back(std::move(record));
    }
    blobs.header = header.Take();
    return 1;
}

int MagazineFile::ParseTexts(const Bytes& file, std::string* error)
{
    ByteWriter info;
    for (size_t t = 0; t < texts.size(); ++t) {
        // Text t's offset is the u32 at 8 + 4t, so bytes 8 to 19 hold the three offsets; at the
        // offset a u16 unit count precedes the UTF-16 units.
        const uint32_t at = U32At(file, 8 + 4 * t);
        if (at != kAbsent) { // texts not received yet are empty
            ByteReader in(file);
            in.Skip(at);
            const uint32_t units = in.U16();
            for (uint32_t u = 0; u < units && in.Ok(); ++u)
                texts[t].push_back(char16_t(in.U16()));
            // A count running past the file's end fails the whole parse rather than keeping a
            // shortened text.
            if (!in.Ok()) {
                *error = "header text " + std::to_string(t + 1) + " runs past the end of the file";
                return 0;
            }
        }
        // Every text is written, absent ones as empty, so the info blob always holds three texts
        // in order.
        info.CountedText(texts[t]);
    }
    blobs.info = info.Take();
    return 1;
}

void MagazineFile::TakeCoverPicture()
{
    // Background block of the cover: "BLAC", its length, a u32, then the picture.
    const Bytes& cover = blobs.pages.front();
    // The first page always exists because ParsePages refused a count of 0; a missing or short
    // BLAC block just leaves coverPicture empty.
    if (!HasTag(cover, kRecordHeaderSize, "BLAC") || cover.size() < kRecordHeaderSize + 8)
        return;
    const uint32_t length = U32At(cover, kRecordHeaderSize + 4);
    const size_t body = kRecordHeaderSize + 8;
    // The length covers the leading u32 and the picture, so at least 5 means one picture byte:
    // length 104 takes 100 bytes starting at cover offset 29.
    if (length >= 5 && length <= cover.size() - body)
        coverPicture.assign(cover.begin() + body + 4, cover.begin() + body + length);
}

void MagazineFile::Offer(ServiceModel& model, uint32_t magazineId) const
{
    TitleEntry title;
    title.value = 1;
    // A file without a first text is listed under a fixed default title.
    title.title = texts[0].empty() ? u"杂志" : texts[0];
    title.titleId = magazineId;
    title.text2 = texts[1];
    title.text3 = texts[2];
    title.issues.push_back({IssueEntry::kReaderClass, magazineId, 1, {{model.contentServerAddress, 0}}});

    // Served again under the same id: the new file replaces the old one everywhere.
    auto offer = [&](std::vector<TitleEntry>& list) {
        // Removing any earlier title of this id before appending keeps a single entry per list,
        // now placed at the end.
        std::erase_if(list, [&](const TitleEntry& t) { return t.titleId == magazineId; });
        list.push_back(title);
    };
    for (uint8_t kind : {0, 1, 2, 3})
        offer(model.listsByKind[kind]);
    offer(model.listsById[SampleData::kListId]);
    // Without a cover picture of its own, the title is listed with the sample JPEG.
    model.pictures[magazineId] = coverPicture.empty() ? SampleData::Jpeg() : coverPicture;
    model.prices[magazineId] = {magazineId, 0, 0, 0, 0, 0, 0, 0, 0}; // free until a price is set
    // The magazine's stored blobs are replaced as a whole, pages, header and info together.
    model.magazines[magazineId] = blobs;
}

} // namespace servicedouble
