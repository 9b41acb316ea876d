// The built Pocket PC reader against the service double program on a device whose storage
// refuses what arrives: read now on a full storage tells the user so and opens nothing, the
// same read now with room again opens the viewer, a storage that fills after the first page
// is told in the viewer (the cut page taken back), a user folder that cannot be written is
// told in the viewer too, and a program folder that cannot be written names the storage, not
// the network, when the home list or the message list cannot be kept.
#include "HomeRunFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

// The tips of the two storage faults, as the reader's tip table holds them.
const std::string kStorageFullTip = "存储空间已满";
const std::string kStorageLockedTip = "存储不可写入";

// From the home screen to the partial issue (5002) on the online board, then read now.
const std::string kToReadNow = "key press Right;" + kTab1Ready +
                               ";key press Down;key press Right;key press Down;key press Down;key press Enter;"
                               "waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;key press F1;";

class StorageFaultRunTest : public HomeRunFixture {};

TEST_F(StorageFaultRunTest, ReadNowOnAFullStorageSaysSoThenOpensOnceThereIsRoom)
{
    StartDouble();
    m_extraSettings = {"QUILLORA_STORAGE_FAULT=full 0 save/mag"};
    const ReaderRun full = RunReader(kToReadNow + "waitmsg 0x3001 30000;wait 300;state full;frame full;quit");
    ASSERT_EQ(full.status, 0) << full.errors;
    ExpectFields(full.states.at("full"), {{"screen", "main"}, {"magbusy", "0"}, {"message", kStorageFullTip}});

    // Room again. The lists and covers the first run kept go too, so that the same keys
    // (which wait for their arrival) lead to the board again.
    m_extraSettings.clear();
    for (const auto& file : fs::directory_iterator(m_prog / "save" / "mag"))
        EXPECT_EQ(file.file_size(), 0u) << file.path().filename() << ": nothing cut is left in it";
    fs::remove_all(m_prog / "save");
    const ReaderRun room = RunReader(kToReadNow + "waitmsg 0x300A 30000;wait 300;state opened;frame opened;quit");
    ASSERT_EQ(room.status, 0) << room.errors;
    ExpectFields(room.states.at("opened"), {{"screen", "viewer"}, {"magazine", "5002"}});
}

// The offset the magazine file's table holds for a page, 0 when the file has no such entry.
uint32_t PageOffset(const std::string& file, uint32_t page)
{
    const size_t at = 56 + size_t(page - 1) * 9;
    if (file.size() < at + 4)
        return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(file[at + size_t(i)]);
    return v;
}

// The storage fills after the first page: the viewer is open on it and says so.
TEST_F(StorageFaultRunTest, StorageFullWhileTheViewerShowsTheFirstPageSaysSoInTheViewer)
{
    StartDouble();
    // A clean read first, for where the second page begins in the file; then a fresh device.
    const ReaderRun clean = RunReader(kToReadNow + "waitmsg 0x300A 30000;waitmsg 0x300A 30000;wait 500;quit");
    ASSERT_EQ(clean.status, 0) << clean.errors;
    std::string file;
    for (const auto& entry : fs::directory_iterator(m_prog / "save" / "mag"))
        file = ReadAll(entry.path());
    const uint32_t page2 = PageOffset(file, 2);
    ASSERT_GT(page2, 0u);
    ASSERT_LT(page2, file.size());
    fs::remove_all(m_prog / "save");
    fs::remove_all(m_prog / "10001");

    m_extraSettings = {"QUILLORA_STORAGE_FAULT=full " + std::to_string(page2 + 100) + " save/mag"};
    const ReaderRun full =
        RunReader(kToReadNow + "waitmsg 0x300A 30000;waitmsg 0x3001 30000;wait 300;state viewer;frame viewer;quit");
    ASSERT_EQ(full.status, 0) << full.errors;
    ExpectFields(full.states.at("viewer"), {{"screen", "viewer"}, {"magazine", "5002"}, {"page", "0"}, {"tip", "106"}});
    for (const auto& entry : fs::directory_iterator(m_prog / "save" / "mag"))
        EXPECT_EQ(entry.file_size(), page2) << "the cut second page is taken back";
}

TEST_F(StorageFaultRunTest, ReadOnlyProgramFolderNamesTheStorageWhenTheHomeListCannotBeKept)
{
    StartDouble();
    m_extraSettings = {"QUILLORA_STORAGE_FAULT=readonly ."};
    const ReaderRun run = RunReader("key press Right;waitstate status=" + kStorageLockedTip +
                                    " 30000;wait 300;state list;frame list;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("list"), "status"), kStorageLockedTip) << run.states.at("list");
}


// Only the user's folder cannot be written: read now still fetches and opens the magazine,
// but its download record and page states cannot be kept, and the viewer says so.
TEST_F(StorageFaultRunTest, ReadNowWithTheUserFolderLockedOpensTheMagazineAndSaysItsRecordIsNotKept)
{
    StartDouble();
    m_extraSettings = {"QUILLORA_STORAGE_FAULT=readonly 10001"};
    const ReaderRun run =
        RunReader(kToReadNow + "waitmsg 0x300A 30000;waitstate tip=107 30000;wait 10;state viewer;frame viewer;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectFields(run.states.at("viewer"), {{"screen", "viewer"}, {"magazine", "5002"}, {"tip", "107"}});
    EXPECT_FALSE(fs::exists(m_prog / "10001" / "system" / "LoadList.dat"));
    // The status box over the page carries the tip: dark text on its light box.
    const plat::Surface frame = Frame("viewer");
    EXPECT_GT(CountColour(frame, 69, 106, 159, 23, plat::Color{239, 239, 239}), 159 * 23 / 2);
    EXPECT_GT(CountColour(frame, 69, 106, 159, 23, plat::Color{17, 17, 17}), 40);
}

// The message list came, but its file cannot be kept: the shelf's message page names the
// storage, as the other lists do, not the network.
TEST_F(StorageFaultRunTest, MessageListThatCannotBeKeptNamesTheStorage)
{
    const struct {
        const char* fault;
        std::string tip;
    } cases[] = {
        {"readonly .", kStorageLockedTip},
        {"readonly system/sysmsg", kStorageLockedTip},
        {"full 0 system/sysmsg", kStorageFullTip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        StartDouble();
        m_extraSettings = {std::string("QUILLORA_STORAGE_FAULT=") + c.fault};
        const std::string frame = std::string("messages-") + (c.tip == kStorageFullTip ? "full" : "locked");
        const ReaderRun run = RunReader("waitstate msgstatus=" + c.tip + " 30000;wait 10;state messages;frame " + frame +
                                        ";quit");
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string messages = run.states.at("messages");
        EXPECT_EQ(Field(messages, "msgstatus"), c.tip) << messages;
        EXPECT_EQ(Field(messages, "menurow"), "0") << messages;
        const std::string log = RequestLog();
        EXPECT_NE(log.find("web 200 MSGLIST"), std::string::npos) << "the service answered\n" << log;
        fs::remove_all(m_prog / "system");
    }
}

// The feed pages come, but the folder that keeps them refuses them: the RSS tab's groups, a
// group's channels and a system message's text each name the storage, as the message list
// does, not the network. The channels and the message are reached over the groups and the
// message list a run before kept.
TEST_F(StorageFaultRunTest, FeedPagesThatCannotBeKeptNameTheStorage)
{
    const struct {
        const char* name;
        const char* fault;  // before the folder
        std::string tip;
    } cases[] = {{"locked", "readonly", kStorageLockedTip}, {"full", "full 0", kStorageFullTip}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::string rssFault = std::string("QUILLORA_STORAGE_FAULT=") + c.fault + " rss";
        ForgetFetched();
        StartDouble();
        // Nothing kept yet: the groups come and cannot be kept.
        m_extraSettings = {rssFault};
        const ReaderRun groups = RunReader("waitmsg 0x301C 30000;key press Left;waitstate status=" + c.tip +
                                           " 8000;wait 10;state groups;frame groups-" + name + ";quit");
        ASSERT_EQ(groups.status, 0) << groups.errors;
        ExpectFields(groups.states.at("groups"), {{"tab", "4"}, {"status", c.tip}, {"awaiting", "0"}});

        // The message list and the groups kept.
        m_extraSettings.clear();
        const ReaderRun kept = RunReader("waitmsg 0x301C 30000;key press Left;waitmsg 0x301C 30000;wait 10;quit");
        ASSERT_EQ(kept.status, 0) << kept.errors;

        // The first group's channels come and cannot be kept.
        m_extraSettings = {rssFault};
        const ReaderRun channels = RunReader("key press Left;waitstate groups=新闻|科技 8000;key press Down;"
                                             "key press Right;key press Enter;waitstate state=4 8000;waitstate status=" +
                                             c.tip + " 8000;wait 10;state channels;frame channels-" + name + ";quit");
        ASSERT_EQ(channels.status, 0) << channels.errors;
        ExpectFields(channels.states.at("channels"), {{"state", "4"}, {"status", c.tip}, {"loading", "0"}});

        // The first message's text comes and cannot be kept.
        m_extraSettings = {std::string("QUILLORA_STORAGE_FAULT=") + c.fault + " system/sysmsg"};
        const ReaderRun message = RunReader("waitstate messages=欢迎使用|新刊上市 8000;key press Enter;key press Right;"
                                            "key press Enter;waitstate state=6 8000;waitstate status=" + c.tip +
                                            " 8000;wait 10;state message;frame message-" + name + ";quit");
        ASSERT_EQ(message.status, 0) << message.errors;
        ExpectFields(message.states.at("message"), {{"state", "6"}, {"status", c.tip}, {"loading", "0"}});

        const std::string log = RequestLog();
        for (const char* answered : {"web 200 channelList?ClassID=", "web 200 MSGCONTENT?ID="})
            EXPECT_NE(log.find(answered), std::string::npos) << answered << ": the service answered\n" << log;
    }
}

}  // namespace
