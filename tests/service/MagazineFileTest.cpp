// The double's own reading of magazine files: what it hands out of a builder file, and the
// files it refuses to serve.
#include "MagBuilder.h"

#include "servicedouble/MagazineFile.h"
#include "servicedouble/SampleData.h"

#include <gtest/gtest.h>

using namespace servicedouble;

namespace {

const Bytes kJpegish = {0xFF, 0xD8, 1, 2, 3, 4, 5, 0xFF, 0xD9};

// Cover with a background picture, a catalog page, a content page not received yet, a content page.
mag::Magazine ThreeTexts(bool tableAt52)
{
    mag::Magazine m;
    m.id = 77;
    m.texts = {u"标题", u"二", u"三"};
    m.firstCatalog = 1;
    m.tableAt52 = tableAt52;
    m.hasActions = true;
    m.actions.push_back({});
    m.pages.resize(4);
    for (uint32_t i = 0; i < 4; ++i)
        m.pages[i].id = 300 + i;
    m.pages[0].background = kJpegish;
    m.pages[1].type = 1;
    m.pages[2].present = false;
    return m;
}

Bytes Slice(const mag::Built& b, const std::string& prefix)
{
    const uint64_t at = b.fields.at(prefix + "tag").offset;
    const uint32_t length = uint32_t(b.bytes[at + 4] | b.bytes[at + 5] << 8 | b.bytes[at + 6] << 16 | b.bytes[at + 7] << 24);
    return Bytes(b.bytes.begin() + long(at), b.bytes.begin() + long(at + 8 + length));
}

}  // namespace

TEST(MagazineFile, HandsOutTheRecordsTextsAndANormalisedHeader)
{
    const mag::Built built = mag::Build(ThreeTexts(false));
    MagazineFile file;
    std::string error;
    ASSERT_EQ(1, MagazineFile::Parse(built.bytes, &file, &error)) << error;

    ASSERT_EQ(4u, file.blobs.pages.size());
    EXPECT_EQ(Slice(built, "page[0]."), file.blobs.pages[0]);
    EXPECT_EQ(Slice(built, "page[1]."), file.blobs.pages[1]);
    EXPECT_TRUE(file.blobs.pages[2].empty());
    EXPECT_EQ(Slice(built, "page[3]."), file.blobs.pages[3]);
    EXPECT_EQ(kJpegish, file.coverPicture);
    EXPECT_EQ((std::array<std::u16string, 3>{u"标题", u"二", u"三"}), file.texts);

    // From the page count on, the table at 56, every page not downloaded, no action block named.
    EXPECT_EQ(4, file.blobs.PageCount());
    ASSERT_EQ(36u + 4 * 9, file.blobs.header.size());
    EXPECT_TRUE(std::equal(built.bytes.begin() + 20, built.bytes.begin() + 48, file.blobs.header.begin()));
    EXPECT_EQ(Bytes(8, 0), Bytes(file.blobs.header.begin() + 28, file.blobs.header.begin() + 36));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(300 + i, file.blobs.PageIdAt(i));
        EXPECT_EQ(Bytes(4, 0xFF), Bytes(file.blobs.header.begin() + 36 + long(9 * i), file.blobs.header.begin() + 40 + long(9 * i)));
    }

    // A file whose table starts at 52 gives the same header.
    MagazineFile at52;
    ASSERT_EQ(1, MagazineFile::Parse(mag::Build(ThreeTexts(true)).bytes, &at52, &error)) << error;
    EXPECT_EQ(file.blobs.header, at52.blobs.header);
    EXPECT_EQ(file.blobs.info, at52.blobs.info);
}

TEST(MagazineFile, RefusesFilesItCannotServeSoundly)
{
    const mag::Built good = mag::Build(ThreeTexts(false));
    const uint64_t size = good.bytes.size();
    const struct {
        const char* field;
        uint64_t value;
    } cases[] = {
        {"header.magic", 0x4B564147},
        {"header.pageCount", 0},
        {"header.pageCount", 2000},          // the table would run past the end
        {"table[1].offset", size - 4},       // no record there
        {"table[3].offset", 20},             // not a record tag
        {"page[1].length", 0},
        {"page[3].length", 0x7FFFFFFF},      // past the end
        {"page[1].pageId", 999},             // not the table's page
        {"header.textOffset[2]", size - 1},  // text past the end
    };
    for (const auto& c : cases) {
        mag::Built broken = good;
        ASSERT_EQ(1, broken.Break(c.field, c.value)) << c.field;
        MagazineFile file;
        std::string error;
        EXPECT_EQ(0, MagazineFile::Parse(broken.bytes, &file, &error)) << c.field;
        EXPECT_FALSE(error.empty()) << c.field;
    }
    MagazineFile file;
    std::string error;
    EXPECT_EQ(0, MagazineFile::Parse(Bytes(good.bytes.begin(), good.bytes.begin() + 50), &file, &error));
    EXPECT_EQ(0, MagazineFile::Load("/nonexistent/magazine.hmag", &file, &error));
}

TEST(MagazineFile, OfferListsTheMagazineOnceWithItsPictureAndPrice)
{
    ServiceModel model;
    SampleData::Fill(model);
    MagazineFile file;
    std::string error;
    ASSERT_EQ(1, MagazineFile::Parse(mag::Build(ThreeTexts(false)).bytes, &file, &error)) << error;
    file.Offer(model, 6100);
    file.Offer(model, 6100);  // served again: replaced, not doubled

    for (auto* list : {&model.listsByKind[0], &model.listsByKind[3], &model.listsById[SampleData::kListId]}) {
        ASSERT_EQ(2u, list->size());
        const TitleEntry& t = list->back();
        EXPECT_EQ(6100u, t.titleId);
        EXPECT_EQ(u"标题", t.title);
        ASSERT_EQ(1u, t.issues.size());
        EXPECT_EQ(6100u, t.issues[0].magazineId);
        EXPECT_EQ(model.contentServerAddress, t.issues[0].servers.at(0).address);
    }
    EXPECT_EQ(kJpegish, model.pictures.at(6100));
    EXPECT_EQ(6100u, model.prices.at(6100).magazineId);
    EXPECT_EQ(file.blobs.pages, model.magazines.at(6100).pages);
}
