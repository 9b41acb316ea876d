#include "SyntheticMagazine.h"

#include "servicedouble/ByteWriter.h"

namespace workerbench {

using servicedouble::ByteWriter;
using servicedouble::Bytes;

namespace {

// A page record: a tag, its length after the length field, the page id at bytes 8-11, then a background block
// ("BLAC" at 17, its length at 21) whose picture runs from byte 29 to the end, so that
// page 1 serves as a cover record.
Bytes PageRecord(uint32_t pageId, uint32_t index, uint32_t size)
{
    Bytes record(size < 40 ? 40 : size, 0);
    ByteWriter head;
    head.Tag("PAGE").U32(uint32_t(record.size() - 8)).U32(pageId);
    const Bytes h = head.Take();
    std::copy(h.begin(), h.end(), record.begin());
    for (size_t i = 12; i < record.size(); ++i)
        record[i] = uint8_t((i * 31 + index * 7 + 3) & 0xFF);
    const uint32_t block = uint32_t(record.size() - 25);  // the u32 before the picture, and the picture
    const char tag[] = "BLAC";
    for (int b = 0; b < 4; ++b) {
        record[17 + b] = uint8_t(tag[b]);
        record[21 + b] = uint8_t(block >> (8 * b));
    }
    return record;
}

}  // namespace

servicedouble::MagazineBlobs MakeMagazine(const MagazineShape& shape)
{
    servicedouble::MagazineBlobs m;
    for (uint32_t i = 0; i < shape.pageCount; ++i)
        m.pages.push_back(PageRecord(shape.firstPageId + i, i, shape.pageSize));
    ByteWriter header;
    header.U16(shape.pageCount).U32(0).U8(1).U8(0).U16(240).U16(320);
    header.Raw(Bytes(16, 0)).U32(0).U32(0);
    for (uint32_t i = 0; i < shape.pageCount; ++i)
        header.U32(0xFFFFFFFF).U32(shape.firstPageId + i).U8(i < shape.flaggedPages ? 1 : 2);
    m.header = header.Take();
    m.info = ByteWriter().CountedText(shape.title).CountedText(u"No. 1").CountedText(u"Sample").Take();
    return m;
}

servicedouble::TitleEntry MakeTitle(uint32_t titleId, uint32_t magazineId, const std::u16string& title,
                                    const std::u16string& issue, uint32_t contentServer, uint8_t screenClass)
{
    servicedouble::TitleEntry t;
    t.value = 1;
    t.title = title;
    t.titleId = titleId;
    t.text2 = issue;
    t.text3 = u"Synthetic";
    t.issues.push_back({screenClass, magazineId, 1, {{contentServer, 0}}});
    return t;
}

}  // namespace workerbench
