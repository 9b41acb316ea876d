// A magazine's file by its id: one file for every part of the reader that looks for it, and
// names that follow the lists they come from.
#include "ClientFilesFixture.h"

#include "AppController.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCachedLists.h"
#include "KVDownloadList.h"
#include "KVMagFiles.h"
#include "KVPath.h"
#include "KVReplyFiles.h"
#include "KVServiceFiles.h"
#include "LoadListRecord.h"
#include "PageStateRecord.h"
#include "StringHelpers.h"
#include "platform/PlatformPaths.h"

#include "servicedouble/ReplyBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

using namespace servicedouble;

namespace {

void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A magazine file whose pages (by id) all point at one record that is a page and holds the
// cover picture; a page id of 0 stands for a page not received yet.
std::vector<unsigned char> MagFile(uint32_t id, const std::vector<uint32_t>& pageIds, const std::string& cover)
{
    const size_t record = 56 + pageIds.size() * 9;
    std::vector<unsigned char> b(record + 29 + cover.size() + 4000, 0);
    Put32(b, 0, 0x4741564B);  // "KVAG"
    Put32(b, 4, id);
    b[20] = uint8_t(pageIds.size());
    for (size_t i = 0; i < pageIds.size(); ++i) {
        Put32(b, 56 + i * 9, pageIds[i] ? uint32_t(record) : 0xFFFFFFFF);
        Put32(b, 56 + i * 9 + 4, pageIds[i] ? pageIds[i] : 99);
        b[56 + i * 9 + 8] = 2;
    }
    Put32(b, record, 0x45474150);  // "PAGE"
    Put32(b, record + 4, uint32_t(21 + cover.size()));
    Put32(b, record + 17, 0x43414C42);  // "BLAC"
    Put32(b, record + 21, uint32_t(cover.size() + 4));
    std::copy(cover.begin(), cover.end(), b.begin() + std::ptrdiff_t(record + 29));
    return b;
}

class MagFilesTest : public ClientFilesFixture {
protected:
    void SetUp() override
    {
        ClientFilesFixture::SetUp();
        std::filesystem::create_directories(dir.Path() / "card");
        plat::SetCardFolder((dir.Path() / "card").string());
        KVPath::ResetCardTest();
        KVReplyFiles::Install();
    }
    void TearDown() override
    {
        plat::ResetCardFolder();
        KVPath::ResetCardTest();
        ClientFilesFixture::TearDown();
    }
    static void List(uint32_t id, const std::u16string& title)
    {
        auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
        r->magazineId = id;
        r->downloadState = 2;
        WStrCopy(r->title, title.c_str());
        WStrCopy(r->issue, u"No2");
        ClientLists::Downloads().Append(r);
    }
    static void Catalog(uint32_t id, const std::u16string& title)
    {
        TitleEntry t;
        t.title = title;
        t.titleId = 600;
        t.text2 = u"No2";
        t.issues = {{kScreenClass, id, 1, {}}};
        const Bytes body = ReplyBuilder::MagList(1, 1, {t});
        ASSERT_TRUE(KVCachedLists::ParseCachedBody(KVCachedLists::kShapeList, body.data(), uint32_t(body.size())));
    }
    static std::u16string Name(uint32_t id)
    {
        char16_t name[kMaxPath] = {};
        KVMagFiles::Name(id, name);
        return name;
    }
    static std::u16string PathIn(int base, uint32_t id)
    {
        char16_t path[kMaxPath] = {};
        EXPECT_TRUE(KVMagFiles::PathIn(base, id, path));
        return path;
    }
    static void Write(const std::u16string& path, const std::vector<unsigned char>& bytes)
    {
        std::string host;
        ASSERT_TRUE(plat::MapPath(path.c_str(), &host));
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::string Read(const std::u16string& path)
    {
        std::string host;
        EXPECT_TRUE(plat::MapPath(path.c_str(), &host));
        std::ifstream in(host, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<uint32_t> Keys(const PageStateRecord& r)
    {
        std::vector<uint32_t> keys;
        for (const PageStateEntry& e : r.entries)
            keys.push_back(e.key);
        return keys;
    }
};

}  // namespace

// A magazine kept both on the card and in the program folder (the storage was switched while
// a file stayed behind): the board that opens it, the page records, the cover and the resume
// scan all take the card's file.
TEST_F(MagFilesTest, TheCardsFileIsTheOneEveryPartOfTheReaderTakes)
{
    constexpr uint32_t kId = 7001;
    List(kId, u"Twin");
    AppController::Instance().GetSettings().storageChoice = Settings::kStorageCard;
    const std::u16string card = PathIn(KVPath::kBaseCard, kId), program = PathIn(KVPath::kBaseProgram, kId);
    ASSERT_NE(card, program);
    Write(card, MagFile(kId, {11, 12, 13}, "card cover"));
    Write(program, MagFile(kId, {21, 0}, "program cover"));

    char16_t found[kMaxPath] = {};
    int onCard = 0;
    ASSERT_TRUE(KVMagFiles::Find(kId, found, &onCard));
    EXPECT_EQ(std::u16string(found), card);
    EXPECT_EQ(onCard, 1);
    char16_t opened[kMaxPath] = {};
    ASSERT_TRUE(KVMagFiles::FindListed(kId, opened)) << "the boards";
    EXPECT_EQ(std::u16string(opened), card);

    PageStateRecord records;
    ASSERT_EQ(KVServiceFiles::LoadPageRecords(kId, &records), 3) << "the worker's page records";
    EXPECT_EQ(Keys(records), (std::vector<uint32_t>{11, 12, 13}));
    PageStateRecord created;
    ASSERT_EQ(AppController::Instance().CreatePageState(kId, &created), 3) << "the customisation board's";
    EXPECT_EQ(Keys(created), (std::vector<uint32_t>{11, 12, 13}));

    ASSERT_TRUE(KVReplyFiles::ExtractCover(kId));
    EXPECT_EQ(Read(PathOf(DataFolders::kKindCover, u"7001.jpg")), "card cover");

    EXPECT_EQ(KVServiceFiles::Instance().ScanMagFile(kId, 0), KVClientFiles::kScanComplete)
        << "the program folder's file lacks a page";
}

// A download writes on in the file the scan and the viewer read, under either storage setting;
// only a magazine without a file starts one where the settings say.
TEST_F(MagFilesTest, ADownloadWritesOnInTheFileTheOthersRead)
{
    constexpr uint32_t kId = 7002;
    List(kId, u"Twin");
    const std::u16string card = PathIn(KVPath::kBaseCard, kId), program = PathIn(KVPath::kBaseProgram, kId);
    const auto writePath = [&] {
        char16_t path[kMaxPath] = {};
        EXPECT_TRUE(KVMagFiles::WritePath(kId, path));
        return std::u16string(path);
    };
    struct Case {
        uint8_t storage;
        bool onCard, inProgram;
        const std::u16string& expected;
    } const cases[] = {
        {Settings::kStorageCard, false, false, card},      {Settings::kStorageProgram, false, false, program},
        {Settings::kStorageProgram, true, true, card},     {Settings::kStorageCard, true, true, card},
        {Settings::kStorageCard, false, true, program},    {Settings::kStorageProgram, true, false, card},
    };
    for (const Case& c : cases) {
        std::string host;
        for (const std::u16string* path : {&card, &program})
            if (plat::MapPath(path->c_str(), &host))
                std::filesystem::remove(host);
        if (c.onCard)
            Write(card, MagFile(kId, {11, 0}, "card"));
        if (c.inProgram)
            Write(program, MagFile(kId, {21, 0}, "program"));
        AppController::Instance().GetSettings().storageChoice = c.storage;
        EXPECT_EQ(writePath(), c.expected) << "storage " << int(c.storage) << " card " << c.onCard << " program "
                                           << c.inProgram;
    }
}

// The name follows both lists: a magazine that comes to share it with a smaller id gives it
// up, and takes it back when that one goes, whichever list brought it.
TEST_F(MagFilesTest, NamesFollowTheListsAsTheyChange)
{
    List(7002, u"Twin");
    EXPECT_EQ(Name(7002), u"TwinNo2.hmag");

    List(7001, u"Twin");
    EXPECT_EQ(Name(7002), u"TwinNo2~7002.hmag");
    KVDownloadList::DeleteMagazine(7001);
    EXPECT_EQ(Name(7002), u"TwinNo2.hmag");

    Catalog(7000, u"Twin");
    EXPECT_EQ(Name(7002), u"TwinNo2~7002.hmag");
    EXPECT_EQ(Name(7000), u"TwinNo2.hmag");
    Catalog(7000, u"Other");
    EXPECT_EQ(Name(7002), u"TwinNo2.hmag");
    EXPECT_EQ(Name(7000), u"OtherNo2.hmag");
}

// A deleted magazine's file goes from the card and from the program folder, found by the path
// rule every other part opens it with; a name taken from no list names no file.
TEST_F(MagFilesTest, DeletingTakesTheFileFromTheCardAndTheProgramFolder)
{
    constexpr uint32_t kId = 7003;
    List(kId, u"Gone");
    const std::u16string card = PathIn(KVPath::kBaseCard, kId), program = PathIn(KVPath::kBaseProgram, kId);
    Write(card, MagFile(kId, {11}, "card cover"));
    Write(program, MagFile(kId, {11}, "program cover"));
    char16_t named[kMaxPath] = {};
    ASSERT_EQ(KVMagFiles::NamedPath(KVPath::kBaseCard, Name(kId).c_str(), named), 1);
    EXPECT_EQ(std::u16string(named), card);
    for (const char16_t* none : {static_cast<const char16_t*>(nullptr), u""})
        EXPECT_EQ(KVMagFiles::NamedPath(KVPath::kBaseProgram, none, named), 0);

    ASSERT_EQ(KVDownloadList::DeleteMagazine(kId), 1);
    char16_t found[kMaxPath] = {};
    EXPECT_EQ(KVMagFiles::Find(kId, found), 0);
    for (const std::u16string& path : {card, program}) {
        std::string host;
        ASSERT_TRUE(plat::MapPath(path.c_str(), &host));
        EXPECT_FALSE(std::filesystem::exists(host)) << host;
    }
}
