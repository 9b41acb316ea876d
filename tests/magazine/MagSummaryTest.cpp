/*
 * Checks ReadMagFileSummary, which reads a saved magazine's id, two header texts and cover
 * picture, against small hand-built byte images. MagazineFile writes those images field by field
 * at fixed offsets, and the fixture's Sample() lays out one whole valid file. Read() writes the
 * image under the program folder's save/mag and passes the fixture's buffers to the summary
 * reader. Each damaged variant changes one field of that sample and expects 0, except damaged
 * texts, which still answer 1 with empty strings.
 */
#include "FoundationFixture.h"
#include "SamplePictures.h"

#include "KVImage.h"
#include "KVMagFormat.h"
#include "MagFileSummary.h"
#include "platform/ImageCodec.h"

#include <cstring>
#include <vector>

namespace {

// A magazine file as far as the summary reads it: the header and the first page-table entry.
class MagazineFile {
public:
    // Starts as 60 zero bytes, so the header and the first table entry at 56 exist before any
    // field is set; writing past the end grows the image with zeros.
    MagazineFile() : m_bytes(60, 0) {}
    void U32(size_t at, uint32_t v)
    {
        // Little-endian, low byte first: 9001 (0x2329) is stored as 29 23 00 00.
        Grow(at + 4);
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = uint8_t(v >> (8 * i));
    }
    void U16(size_t at, uint16_t v)
    {
        Grow(at + 2);
        m_bytes[at] = uint8_t(v);
        m_bytes[at + 1] = uint8_t(v >> 8);
    }
    void Text(size_t at, const std::u16string& t)
    {
        // A 16-bit little-endian count of UTF-16 units followed by the units, two bytes each;
        // "Weekly" takes 2 + 12 = 14 bytes.
        Grow(at + 2 + 2 * t.size());
        m_bytes[at] = uint8_t(t.size());
        m_bytes[at + 1] = uint8_t(t.size() >> 8);
        for (size_t i = 0; i < t.size(); ++i) {
            m_bytes[at + 2 + 2 * i] = uint8_t(t[i]);
            m_bytes[at + 3 + 2 * i] = uint8_t(t[i] >> 8);
        }
    }
    void Cover(size_t at, const std::vector<uint8_t>& picture, uint32_t storedLength = 0)
    {
        // Lays out a cover record with the tag at +17, the stored length at +21 and the picture
        // from +29; by default the length is the picture size plus 4, and a nonzero storedLength
        // replaces it to make a damaged record.
        Grow(at + 29 + picture.size());
        std::memcpy(&m_bytes[at + 17], "BLAC", 4);
        U32(at + 21, storedLength ? storedLength : uint32_t(picture.size() + 4));
        std::memcpy(&m_bytes[at + 29], picture.data(), picture.size());
    }
    void Grow(size_t n)
    {
        if (m_bytes.size() < n)
            m_bytes.resize(n, 0);
    }
    std::vector<uint8_t> m_bytes;
};

class MagSummaryTest : public FoundationTest {
protected:
    MagazineFile Sample()
    {
        // Header layout: magic at 0, id at 4, title and subtitle offsets at 8 and 12, page count
        // at 20, and at 56 the first entry's record offset, pointing at the cover written at 200.
        MagazineFile f;
        f.U32(0, KVMagFormat::kMagic);
        f.U32(4, 9001);
        f.U16(20, 1);  // one page: the cover
        f.U32(8, 100);
        f.Text(100, u"Weekly");
        f.U32(12, 130);
        f.Text(130, u"No. 7");
        f.U32(56, 200);
        f.Cover(200, Png(Columns(5, 7)));
        return f;
    }
    int Read(const MagazineFile& f, uint32_t titleCapacity = 40)
    {
        // titleCapacity counts char16_t units with the terminator included; the subtitle buffer
        // always gets its full 40.
        m_dir.Write("prog/save/mag/9001.hmag", std::vector<unsigned char>(f.m_bytes.begin(), f.m_bytes.end()));
        return ReadMagFileSummary(ProgramPath("save/mag/9001.hmag").c_str(), &m_cover, m_title, titleCapacity,
                                  m_subtitle, 40, &m_id);
    }
    KVImage m_cover;
    char16_t m_title[40] = {};
    char16_t m_subtitle[40] = {};
    uint32_t m_id = 0;
};

TEST_F(MagSummaryTest, ReadsIdTitlesAndCover)
{
    ASSERT_EQ(Read(Sample()), 1);
    EXPECT_EQ(m_id, 9001u);
    EXPECT_EQ(std::u16string(m_title), u"Weekly");
    EXPECT_EQ(std::u16string(m_subtitle), u"No. 7");
    EXPECT_EQ(m_cover.GetWidth(), 5);
    // A capacity of 4 leaves room for three units and the terminator, so "Weekly" comes back as
    // "Wee".
    EXPECT_EQ(Read(Sample(), 4), 1);
    EXPECT_EQ(std::u16string(m_title), u"Wee");  // cut to the caller's buffer
}

TEST_F(MagSummaryTest, DamagedFilesAnswerZeroWithoutReadingOutside)
{
    EXPECT_EQ(ReadMagFileSummary(ProgramPath("save/mag/none.hmag").c_str(), &m_cover, m_title, 40, m_subtitle, 40, &m_id),
              0);

    MagazineFile noCover = Sample();
    // An all-ones record offset leaves no cover record inside the file.
    noCover.U32(56, 0xFFFFFFFFu);
    EXPECT_EQ(Read(noCover), 0);

    MagazineFile longCover = Sample();
    longCover.U32(200 + 21, 0x7FFFFFF0u);  // a picture far longer than the file
    EXPECT_EQ(Read(longCover), 0);

    MagazineFile shortLength = Sample();
    // A stored length of 3 is smaller than the 4 bytes Cover always adds to the picture size.
    shortLength.U32(200 + 21, 3);
    EXPECT_EQ(Read(shortLength), 0);

    MagazineFile coverOutside = Sample();
    coverOutside.U32(56, 0xFFFFFF00u);
    EXPECT_EQ(Read(coverOutside), 0);

    MagazineFile badTag = Sample();
    // Byte 217 is 200 + 17, the first letter of the cover's tag.
    badTag.m_bytes[217] = 'X';
    EXPECT_EQ(Read(badTag), 0);

    MagazineFile titleOutside = Sample();
    // Damaged texts do not fail the summary: the title offset lies past the end and the subtitle's
    // count runs far past it, yet the read answers 1 with both strings empty.
    titleOutside.U32(8, 0xFFFFFFF0u);
    titleOutside.Text(130, std::u16string());
    titleOutside.m_bytes[130] = 0xFF;  // a count far past the end
    titleOutside.m_bytes[131] = 0xFF;
    EXPECT_EQ(Read(titleOutside), 1);
    EXPECT_EQ(m_title[0], 0);
    EXPECT_EQ(m_subtitle[0], 0);

    MagazineFile notMagazine = Sample();
    notMagazine.U32(0, 0);
    EXPECT_EQ(Read(notMagazine), 0);

    MagazineFile noTable = Sample();
    // With a page count of 0 there is no first entry to name the cover.
    noTable.U16(20, 0);
    EXPECT_EQ(Read(noTable), 0);

    MagazineFile truncated = Sample();
    // 40 bytes end before the table entry at 56.
    truncated.m_bytes.resize(40);
    EXPECT_EQ(Read(truncated), 0);
}

// A file without the optional value at 52 has its table there: the cover is the record
// its first entry names, not the page id that follows at 56.
TEST_F(MagSummaryTest, CoverOfAFileWithTheShortTableOffset)
{
    MagazineFile f = Sample();
    // 200 at 52 is a value that picks the short layout, as 11 and 1200 do in the header tests, so
    // the record offset is read from 52 and the 3 at 56 is taken as the page id.
    f.U32(52, 200);  // the first entry's record offset
    f.U32(56, 3);    // its page id
    f.m_bytes[60] = 1;
    ASSERT_EQ(Read(f), 1);
    EXPECT_EQ(m_id, 9001u);
    EXPECT_EQ(std::u16string(m_title), u"Weekly");
    EXPECT_EQ(m_cover.GetWidth(), 5);

    // The long layout keeps its table at 56 whatever small value stands at 52.
    MagazineFile written = Sample();
    // 3 at 52 keeps the long layout, so the cover is still found through the offset at 56.
    written.U32(52, 3);
    ASSERT_EQ(Read(written), 1);
    EXPECT_EQ(m_cover.GetWidth(), 5);
}

TEST_F(MagSummaryTest, PicturePathIsInTheSavedPictures)
{
    char16_t path[kMaxPath];
    // The picture id becomes the file name under save/pic with a .jpg extension.
    ASSERT_EQ(BuildPicturePath(1234, path), 1);
    EXPECT_EQ(std::u16string(path), ProgramPath("save/pic/1234.jpg"));
}

}  // namespace
