// The download-list helpers, prices, covers and magazine file names on small fixtures.
#include "ClientFilesFixture.h"

#include "AppController.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCachedLists.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVMagFiles.h"
#include "KVReplyFiles.h"
#include "LoadListRecord.h"
#include "StringHelpers.h"

#include "servicedouble/ReplyBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <new>

using namespace servicedouble;
using RB = ReplyBuilder;

namespace {

// This is the server of the first catalog issue, checked both when a download record is made and
// when a content server is looked up.
constexpr uint32_t kServer = Ipv4(10, 1, 2, 3);

class DownloadListTest : public ClientFilesFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, since it resets the lists this one fills.
        ClientFilesFixture::SetUp();
        TitleEntry t;
        t.title = u"Spring";
        t.titleId = 501;
        t.text2 = u"No1";
        t.text3 = u"about";
        // Issue 9001 matches this screen class and carries one server; issue 9002 is for screen
        // class 3 and has no servers.
        t.issues = {{kScreenClass, 9001, 11, {{kServer, 7}}}, {3, 9002, 12, {}}};
        TitleEntry hostile = t;
        // The second title's name and second text hold dot segments and path separators, for the
        // file-name test.
        hostile.title = u"..\\..\\evil";
        hostile.text2 = u"/x";
        hostile.issues = {{kScreenClass, 9003, 1, {}}};
        const Bytes body = RB::MagList(1, 1, {t, hostile});
        // The catalog is filled straight from the reply body, without writing a list file.
        ASSERT_TRUE(KVCachedLists::ParseCachedBody(KVCachedLists::kShapeList, body.data(), uint32_t(body.size())));
    }

    static LoadListRecord* Add(uint32_t id, uint8_t state, uint8_t complete = 0)
    {
        // Records live in malloc memory, built in place, and are appended to the shared download
        // list. The title "T" and the decimal id as issue text give names such as "T1.hmag".
        auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
        r->magazineId = id;
        r->downloadState = state;
        r->complete = complete;
        WStrCopy(r->title, u"T");
        UIntToWStr(id, r->issue, 10);
        ClientLists::Downloads().Append(r);
        return r;
    }
    static std::vector<uint32_t> Order()
    {
        std::vector<uint32_t> ids;
        for (uint16_t i = 0; i < ClientLists::Downloads().GetCount(); ++i)
            ids.push_back(static_cast<LoadListRecord*>(ClientLists::Downloads().GetAt(i))->magazineId);
        return ids;
    }
    static std::u16string Name(uint32_t id, int mode, int* found = nullptr)
    {
        char16_t out[kMaxPath] = {};
        const int f = KVMagFiles::Name(id, out, mode);
        if (found)
            *found = f;
        return out;
    }
    // The list as the next start of the program finds it.
    static LoadListRecord Reloaded(uint32_t id)
    {
        // The in-memory list is cleared first, so what comes back is only what was saved. A
        // missing id yields a record with magazineId 0.
        ClientLists::Downloads().RemoveAll();
        EXPECT_TRUE(KVDownloadList::Load());
        LoadListRecord* r = KVDownloadList::FindRecord(id);
        return r ? *r : LoadListRecord{};
    }
};

// Every add ends by posting this message, whatever else it posts before it.
const PostedMessage kContinue{0x4010, 0, 0, 4};

}  // namespace

TEST_F(DownloadListTest, AddingBuildsTheRecordFromTheCatalogAndTellsTheWorker)
{
    // Issue 9002 is for screen class 3, not kScreenClass, so the record is marked otherLayout.
    ASSERT_EQ(KVDownloadList::AddToDownloadList(9002, 1), 1);
    EXPECT_EQ(posted, (std::vector<PostedMessage>{kContinue}));
    const LoadListRecord r = Reloaded(9002);
    EXPECT_EQ(r.magazineId, 9002u);
    EXPECT_EQ(r.titleId, 501u);
    EXPECT_EQ(r.issueValue, 12);
    EXPECT_EQ(r.otherLayout, 1);  // made for another screen class
    EXPECT_EQ(r.downloadState, 1);
    EXPECT_EQ(r.viewMark, 0);
    EXPECT_TRUE(WStrEqual(r.title, u"Spring"));
    EXPECT_TRUE(WStrEqual(r.issue, u"No1"));
    EXPECT_TRUE(WStrEqual(r.third, u"about"));
    // The saved file holds exactly one record of kSize bytes.
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "10001/system/LoadList.dat"), LoadListRecord::kSize);

    posted.clear();
    EXPECT_EQ(KVDownloadList::AddToDownloadList(9002, 1), 1);  // listed already: nothing at all
    EXPECT_TRUE(posted.empty());

    ASSERT_EQ(KVDownloadList::AddToDownloadList(9001, 2), 1);
    // Adding a new record with argument 2 posts one message with 0 in its a field, then kContinue.
    EXPECT_EQ(posted, (std::vector<PostedMessage>{{0x300E, 0, 0, 0}, kContinue}));
    EXPECT_EQ(KVDownloadList::FindRecord(9001)->serverAddress, kServer);
    EXPECT_EQ(KVDownloadList::FindRecord(9001)->serverWord, 7u);
    EXPECT_EQ(KVDownloadList::FindRecord(9001)->otherLayout, 0);

    struct Case {
        uint8_t state;
        uint8_t complete;
        uint32_t answer;
        uint8_t stateAfter;
    } cases[] = {{2, 1, 2, 2}, {2, 0, 1, 2}, {1, 0, 0, 2}};
    for (const Case& c : cases) {
        LoadListRecord* r = KVDownloadList::FindRecord(9001);
        r->downloadState = c.state;
        r->complete = c.complete;
        posted.clear();
        KVDownloadList::AddToDownloadList(9001, 2);
        EXPECT_EQ(posted, (std::vector<PostedMessage>{{0x300E, c.answer, 0, 0}, kContinue}));
        EXPECT_EQ(Reloaded(9001).downloadState, c.stateAfter);
    }

    posted.clear();
    // The unknown id still gets kContinue, but no record is added, so the count stays at 2.
    EXPECT_EQ(KVDownloadList::AddToDownloadList(4242, 2), 0);  // not in the catalog
    EXPECT_EQ(posted, (std::vector<PostedMessage>{kContinue}));
    EXPECT_EQ(ClientLists::Downloads().GetCount(), 2);
}

TEST_F(DownloadListTest, FileNamesComeFromTheDownloadListThenTheCatalog)
{
    int found = 0;
    // With no download record, mode 2 uses the catalog: "Spring" plus "No1". Issue 9001 suits this
    // screen, so no L is added.
    EXPECT_EQ(Name(9001, 2, &found), u"SpringNo1.hmag");
    EXPECT_EQ(found, 1);
    // Issue 9002 is for another screen class, so an L is added before the extension.
    EXPECT_EQ(Name(9002, 0), u"SpringNo1L.hmag");
    EXPECT_EQ(Name(9001, 1, &found), u"untitle.hmag");  // mode 1 asks the download list only
    EXPECT_EQ(found, 0);
    EXPECT_EQ(Name(77, 2), u"untitle.hmag");
    // Once a record exists, modes 1 and 2 use its "T" and "Kept", with L from otherLayout, while
    // mode 0 still takes the catalog's text.
    LoadListRecord* r = Add(9001, 2);
    WStrCopy(r->issue, u"Kept");
    r->otherLayout = 1;
    EXPECT_EQ(Name(9001, 1), u"TKeptL.hmag");
    EXPECT_EQ(Name(9001, 2), u"TKeptL.hmag");
    EXPECT_EQ(Name(9001, 0), u"SpringNo1.hmag");

    // A hostile title from the server still names a file inside "mag".
    EXPECT_EQ(Name(9003, 2), u".._.._evil_x.hmag");
    // Opening creates the file under that name in save/mag, and the count below shows it is the
    // only entry there.
    ASSERT_TRUE(KVReplyFiles::Instance().OpenMagFile(9003));
    KVReplyFiles::Instance().CloseMagFile();
    EXPECT_TRUE(dir.Exists("save/mag/.._.._evil_x.hmag"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "save/mag"), {}), 1);
}

// Two editions of one issue, neither made for this screen, get one name by the rule. Each
// magazine must still have a file of its own, and a file that has its name keeps it.
TEST_F(DownloadListTest, MagazinesNamedAlikeByTheRuleNeverShareAFile)
{
    // Seventy characters is more than a record's text holds, so this title is cut when it is
    // copied in.
    const std::string longTitle(70, 'x');
    struct Listed {
        uint32_t id;
        std::string title;
        std::string issue = "No2";
    };
    struct File {
        std::string name;
        uint32_t headerId;  // the magazine id at offset 4
    };
    struct Answer {
        uint32_t id;
        std::string name;
        int found;
    };
    struct Case {
        const char* what;
        std::vector<Listed> listed;  // download records, issue "No2" for another screen
        std::vector<File> files;     // in "mag"
        std::vector<Answer> answers;
    };
    // This is the rule's name both Twin records would get: title, issue, then L for another
    // screen.
    const std::string twin = "TwinNo2L.hmag";
    // As the cases expect, a file whose header names a magazine stays that magazine's, and
    // otherwise the smaller id takes the rule's name. The other magazine gets "~id" before
    // ".hmag". In the long case, 49 characters plus "~7003" and ".hmag" make 59 units.
    const Case cases[] = {
        {"without files the smaller id keeps the rule's name, in either order",
         {{7002, "Twin"}, {7001, "Twin"}},
         {},
         {{7002, "TwinNo2L~7002.hmag", 1}, {7001, twin, 1}}},
        {"a file under the rule's name stays its magazine's",
         {{7001, "Twin"}, {7002, "Twin"}},
         {{twin, 7002}},
         {{7002, twin, 1}, {7001, "TwinNo2L~7001.hmag", 1}}},
        {"a file begun before its header was written goes by the ids",
         {{7001, "Twin"}, {7002, "Twin"}},
         {{twin, 0xFFFFFFFF}},
         {{7001, twin, 1}, {7002, "TwinNo2L~7002.hmag", 1}}},
        {"a file of its own goes before a file of the rule's name begun without a header",
         {{7001, "Twin"}, {7002, "Twin"}},
         {{twin, 0xFFFFFFFF}, {"TwinNo2L~7001.hmag", 7001}},
         {{7001, "TwinNo2L~7001.hmag", 1}, {7002, "TwinNo2L~7002.hmag", 1}}},
        {"a file of its own keeps its name once the other magazine is gone",
         {{7002, "Twin"}},
         {{"TwinNo2L~7002.hmag", 7002}},
         {{7002, "TwinNo2L~7002.hmag", 1}}},
        {"a magazine of the catalog meets a download record",
         {{7001, "Spring", "No1"}},
         {},
         {{9002, "SpringNo1L~9002.hmag", 1}, {7001, "SpringNo1L.hmag", 1}, {9001, "SpringNo1.hmag", 1}}},
        {"a name with its id stays within the longest name",
         {{7001, longTitle, longTitle}, {7003, longTitle, longTitle}},
         {},
         {{7003, longTitle.substr(0, 59 - 5 - 5) + "~7003.hmag", 1}}},
        {"a magazine no list knows leaves another's untitled file alone",
         {},
         {{"untitle.hmag", 7001}},
         {{7002, "untitle~7002.hmag", 0}, {7001, "untitle.hmag", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientLists::Downloads().RemoveAll();
        // Each case starts with an empty download list and no mag folder, so no file from the case
        // before can count.
        std::filesystem::remove_all(dir.Path() / "save/mag");
        for (const Listed& l : c.listed) {
            LoadListRecord* r = Add(l.id, 2);
            // The characters are widened one by one, which is enough for the plain ASCII used in
            // these cases.
            const std::u16string title(l.title.begin(), l.title.end()), issue(l.issue.begin(), l.issue.end());
            std::fill_n(r->title, LoadListRecord::kTextUnits, u'\0');
            std::fill_n(r->issue, LoadListRecord::kTextUnits, u'\0');
            // The buffers are zeroed and at most kTextUnits-1 units are copied, so each text stays
            // terminated even for the long title.
            std::copy_n(title.begin(), std::min<size_t>(title.size(), LoadListRecord::kTextUnits - 1), r->title);
            std::copy_n(issue.begin(), std::min<size_t>(issue.size(), LoadListRecord::kTextUnits - 1), r->issue);
            r->otherLayout = 1;
        }
        for (const File& f : c.files) {
            std::vector<unsigned char> head{'K', 'V', 'A', 'G'};
            // After four marker bytes comes the id, lowest byte first, so it sits at offset 4 as
            // the header field expects.
            for (int i = 0; i < 4; ++i)
                head.push_back(uint8_t(f.headerId >> (8 * i)));
            dir.Write("save/mag/" + f.name, head);
        }
        for (const Answer& a : c.answers) {
            int found = -1;
            // Mode 2 is used, so names come from the download record first and then from the
            // catalog.
            const std::u16string name = Name(a.id, 2, &found);
            EXPECT_EQ(std::string(name.begin(), name.end()), a.name) << a.id;
            EXPECT_EQ(found, a.found) << a.id;
            // The file opened for the magazine is the one of that name, and only when it is there.
            const bool present =
                std::any_of(c.files.begin(), c.files.end(), [&](const File& f) { return f.name == a.name; });
            char16_t path[kMaxPath] = {};
            EXPECT_EQ(KVMagFiles::Find(a.id, path), present ? 1 : 0) << a.id;
            const std::u16string opened(path);
            if (present) {
                // The path found must end in a backslash plus the expected name, not in a name of
                // a different file.
                EXPECT_TRUE(opened.ends_with(u"\\" + name)) << a.id << " " << std::string(opened.begin(), opened.end());
            }
            // Another magazine's file looked at on the way is never left open for a caller
            // told that nothing was found.
            KVFile file;
            EXPECT_EQ(KVMagFiles::Open(a.id, &file, path, nullptr), present ? 1 : 0) << a.id;
            EXPECT_EQ(file.IsOpen(), present ? 1 : 0) << a.id;
        }
    }
}

TEST_F(DownloadListTest, MarksAndStatesAreSaved)
{
    Add(1, 2);
    struct Case {
        uint8_t before;
        uint8_t value;
        uint8_t after;
    } cases[] = {{0, 2, 2}, {2, 1, 1}, {1, 2, 1}, {1, 0, 1}, {2, 2, 2}};
    for (const Case& c : cases) {
        KVDownloadList::FindRecord(1)->viewMark = c.before;
        KVDownloadList::SetViewMark(1, c.value);
        EXPECT_EQ(KVDownloadList::FindRecord(1)->viewMark, c.after);
    }
    // A background page never lowers "opened for reading"; 0 keeps whatever is there.
    for (const Case& c : {Case{0, 2, 2}, Case{1, 2, 1}, Case{2, 1, 1}, Case{2, 0, 2}, Case{1, 0, 1}}) {
        KVDownloadList::FindRecord(1)->viewMark = c.before;
        KVDownloadList::NoteProgress(1, 3, 9, c.value);
        EXPECT_EQ(KVDownloadList::FindRecord(1)->viewMark, c.after) << int(c.before) << "+" << int(c.value);
    }
    KVDownloadList::FindRecord(1)->viewMark = 0;
    // The mark is written to the file, so reloading shows it.
    KVDownloadList::SetViewMark(1, 2);
    EXPECT_EQ(Reloaded(1).viewMark, 2);

    EXPECT_EQ(KVDownloadList::SetDownloadComplete(1, 1), 1);
    EXPECT_EQ(Reloaded(1).complete, 1);
    // Pausing calls the cancel hook once and saves the record as stopped, state 1.
    EXPECT_EQ(KVDownloadList::PauseDownload(1), 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Reloaded(1).downloadState, 1);
    // Id 2 is not listed, so both calls return 0 and nothing is cancelled.
    EXPECT_EQ(KVDownloadList::SetDownloadComplete(2, 1), 0);
    EXPECT_EQ(KVDownloadList::PauseDownload(2), 0);
    EXPECT_EQ(cancels, 1);
}

TEST_F(DownloadListTest, MovesSkipRecordsThatAreNotWaiting)
{
    Add(10, 2);
    Add(11, 1);     // stopped
    Add(12, 2, 1);  // complete
    Add(13, 2);
    // Record 13 at index 3 steps over the complete 12 and the stopped 11 and swaps with 10 at
    // index 0, giving 13, 11, 12, 10.
    EXPECT_EQ(KVDownloadList::MoveDownloadUp(3), 1);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{13, 11, 12, 10}));
    // Index 1 holds 11 and is swapped with 10, the next waiting record at index 3.
    EXPECT_EQ(KVDownloadList::MoveDownloadDown(1), 1);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{13, 10, 12, 11}));
    EXPECT_EQ(KVDownloadList::MoveDownloadUp(0), 0);
    EXPECT_EQ(KVDownloadList::MoveDownloadDown(3), 0);
    // After 12 at index 2 comes only the stopped 11, so there is nothing to swap with.
    EXPECT_EQ(KVDownloadList::MoveDownloadDown(2), 0);  // nothing queued after
    EXPECT_EQ(KVDownloadList::MoveDownloadUp(4), 0);
    EXPECT_EQ(KVDownloadList::MoveDownloadDown(0xFFFFFFFF), 0);
    ClientLists::Downloads().RemoveAll();
    // Reloading shows that each move was saved.
    ASSERT_TRUE(KVDownloadList::Load());
    EXPECT_EQ(Order(), (std::vector<uint32_t>{13, 10, 12, 11}));
}

TEST_F(DownloadListTest, WorkerFindsAndReordersTheQueuedDownloads)
{
    Add(10, 1);     // stopped
    Add(11, 2, 1);  // complete
    Add(12, 2);
    Add(13, 2);
    uint32_t index = 99;
    LoadListRecord found;
    // Without an id, the first waiting record is found: 12 at index 2, past the stopped 10 and the
    // complete 11.
    ASSERT_EQ(KVDownloadList::FindQueued(&index, &found), 1);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(found.magazineId, 12u);
    ASSERT_EQ(KVDownloadList::FindQueued(&index, &found, 13), 1);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(KVDownloadList::FindQueued(&index, &found, 11), 0);  // complete
    EXPECT_EQ(KVDownloadList::FindQueued(&index, &found, 10), 0);  // stopped

    // MoveToFront shifts the records in between down by one instead of swapping, so 10 and 11 keep
    // their order.
    EXPECT_EQ(KVDownloadList::MoveToFront(3), 1);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{13, 10, 11, 12}));
    EXPECT_EQ(KVDownloadList::MoveToFront(0), 0);
    EXPECT_EQ(KVDownloadList::MoveToFront(4), 0);
    // Swapping positions 0 and 3 exchanges 13 and 12, and the reload shows that the swap was
    // saved.
    EXPECT_EQ(KVDownloadList::SwapRecords(0, 3), 1);
    EXPECT_EQ(KVDownloadList::SwapRecords(0, 4), 0);
    EXPECT_EQ(Reloaded(12).magazineId, 12u);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{12, 10, 11, 13}));

    // Progress is noted in place; a copy does not follow later changes.
    ASSERT_EQ(KVDownloadList::NoteProgress(13, 4, 9, 2), 1);
    EXPECT_EQ(KVDownloadList::NoteProgress(77, 4, 9, 2), 0);
    LoadListRecord copy;
    ASSERT_EQ(KVDownloadList::CopyRecord(13, &copy), 1);
    EXPECT_EQ(copy.lastPage, 4);
    EXPECT_EQ(copy.pageCount, 9);
    EXPECT_EQ(copy.viewMark, 2);
    // Changing the stored record leaves the copy as it was, since CopyRecord fills the caller's
    // record instead of handing out a pointer.
    KVDownloadList::FindRecord(13)->lastPage = 5;
    EXPECT_EQ(copy.lastPage, 4);
    EXPECT_EQ(KVDownloadList::CopyRecord(77, &copy), 0);
}

TEST_F(DownloadListTest, DeletingRemovesFilesAndRecordUnlessItsDownloadRuns)
{
    Add(1, 2);
    Add(2, 2);
    for (const char* f : {"save/mag/T1.hmag", "save/mag/T2.hmag", "10001/mag/1.ini", "10001/mag/1.dat",
                          "10001/mag/2.ini", "save/mag/untitle.hmag", "save/cover/1.jpg", "save/cover/2.jpg",
                          "save/cover/2.cov", "save/pic/2.jpg"})
        dir.Write(f, {1});

    // Deleting removes the magazine's file, its ini, both of its cover files and its record, then
    // saves the list.
    ASSERT_EQ(KVDownloadList::DeleteMagazine(2), 1);
    EXPECT_FALSE(dir.Exists("save/mag/T2.hmag"));
    EXPECT_FALSE(dir.Exists("10001/mag/2.ini"));
    // Its cover goes with it; the title's list picture belongs to the catalog and stays.
    EXPECT_FALSE(dir.Exists("save/cover/2.jpg"));
    EXPECT_FALSE(dir.Exists("save/cover/2.cov"));
    EXPECT_TRUE(dir.Exists("save/pic/2.jpg"));
    EXPECT_TRUE(dir.Exists("save/cover/1.jpg"));
    EXPECT_EQ(Order(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Reloaded(2).magazineId, 0u);

    // The first record's background download runs: only marked, the files stay until it ends.
    running = 1;
    // The record leaves the list at once and the id is kept as the delete mark, but the files
    // stay.
    ASSERT_EQ(KVDownloadList::DeleteMagazine(1), 1);
    EXPECT_EQ(KVDownloadList::GetDeleteMark(), 1u);
    EXPECT_TRUE(dir.Exists("save/mag/T1.hmag"));
    EXPECT_TRUE(Order().empty());
    // The deferred delete removes the .hmag, .ini, .dat and cover files and clears the mark, so a
    // second call finds nothing and returns 0.
    EXPECT_EQ(KVDownloadList::DeleteMarkedMagazine(), 1);
    EXPECT_FALSE(dir.Exists("save/mag/T1.hmag"));
    EXPECT_FALSE(dir.Exists("10001/mag/1.ini"));
    EXPECT_FALSE(dir.Exists("10001/mag/1.dat"));
    EXPECT_FALSE(dir.Exists("save/cover/1.jpg"));
    EXPECT_EQ(KVDownloadList::GetDeleteMark(), 0u);
    EXPECT_EQ(KVDownloadList::DeleteMarkedMagazine(), 0);

    // A magazine no list knows has no name: another magazine's "untitle.hmag" stays.
    EXPECT_EQ(KVDownloadList::DeleteMagazine(5), 0);
    EXPECT_TRUE(dir.Exists("save/mag/untitle.hmag"));
}

TEST_F(DownloadListTest, PricesCoversAndContentServers)
{
    KVReplyStore::PriceFields f;
    f.magazineId = 9001;
    f.value1 = 5;
    KVReplyFiles& files = KVReplyFiles::Instance();
    ASSERT_EQ(files.AddPriceRecord(f), 1);
    f.value1 = 6;
    f.byte3 = 9;
    // A second price for the same magazine replaces the first, and its fields read back as value4
    // and value14.
    ASSERT_EQ(files.AddPriceRecord(f), 1);
    EXPECT_EQ(ClientLists::Prices().GetCount(), 1);  // the newer price replaces the older
    ASSERT_NE(KVReplyFiles::FindPriceRecord(9001), nullptr);
    EXPECT_EQ(KVReplyFiles::FindPriceRecord(9001)->value4, 6u);
    EXPECT_EQ(KVReplyFiles::FindPriceRecord(9001)->value14, 9);
    EXPECT_EQ(KVReplyFiles::FindPriceRecord(9002), nullptr);

    // A cover counts only once save/cover/9001.jpg exists.
    EXPECT_EQ(KVReplyFiles::HasCoverFile(9001), 0);
    dir.Write("save/cover/9001.jpg", {1, 2});
    EXPECT_EQ(KVReplyFiles::HasCoverFile(9001), 1);
    const Bytes other = {9, 9, 9};
    ASSERT_EQ(files.SavePicture(501, other.data(), 3), 1);
    const Bytes newer = {8};
    // The second save still returns 1 but leaves the first picture's bytes in place.
    ASSERT_EQ(files.SavePicture(501, newer.data(), 1), 1);
    EXPECT_EQ(dir.Read("save/pic/501.jpg"), other);  // a picture on the device is kept

    uint32_t address = 0;
    // With no download record, the address is the first server of the catalog issue; 9002 has no
    // servers.
    ASSERT_EQ(files.FindContentServer(9001, &address), 1);
    EXPECT_EQ(address, kServer);
    EXPECT_EQ(files.FindContentServer(9002, &address), 0);  // no server entry
    ClientLists::Catalog().RemoveAll();
    Add(9001, 2)->serverAddress = Ipv4(10, 9, 9, 9);
    // With the catalog emptied, the address comes from the download record's serverAddress.
    ASSERT_EQ(files.FindContentServer(9001, &address), 1);
    EXPECT_EQ(address, Ipv4(10, 9, 9, 9));
}
