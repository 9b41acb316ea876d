// The built Pocket PC reader against the service double program on a device whose storage
// refuses what arrives: read now on a full storage tells the user so and opens nothing, the
// same read now with room again opens the viewer, and a program folder that cannot be written
// names the storage, not the network, when the home list cannot be kept.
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
                               "waitmsg 0x3014 8000;waitmsg 0x3006 8000;wait 10;key press F1;";

class StorageFaultRunTest : public HomeRunFixture {};

TEST_F(StorageFaultRunTest, ReadNowOnAFullStorageSaysSoThenOpensOnceThereIsRoom)
{
    StartDouble();
    m_extraSettings = {"QUILLORA_STORAGE_FAULT=full 0 save/mag"};
    const ReaderRun full = RunReader(kToReadNow + "waitmsg 0x3001 8000;wait 300;state full;frame full;quit");
    ASSERT_EQ(full.status, 0) << full.errors;
    ExpectFields(full.states.at("full"), {{"screen", "main"}, {"magbusy", "0"}, {"message", kStorageFullTip}});

    // Room again. The lists and covers the first run kept go too, so that the same keys
    // (which wait for their arrival) lead to the board again.
    m_extraSettings.clear();
    for (const auto& file : fs::directory_iterator(m_prog / "save" / "mag"))
        EXPECT_EQ(file.file_size(), 0u) << file.path().filename() << ": nothing cut is left in it";
    fs::remove_all(m_prog / "save");
    const ReaderRun room = RunReader(kToReadNow + "waitmsg 0x300A 8000;wait 300;state opened;frame opened;quit");
    ASSERT_EQ(room.status, 0) << room.errors;
    ExpectFields(room.states.at("opened"), {{"screen", "viewer"}, {"magazine", "5002"}});
}

TEST_F(StorageFaultRunTest, ReadOnlyProgramFolderNamesTheStorageWhenTheHomeListCannotBeKept)
{
    StartDouble();
    m_extraSettings = {"QUILLORA_STORAGE_FAULT=readonly ."};
    const ReaderRun run = RunReader("key press Right;waitstate status=" + kStorageLockedTip +
                                    " 8000;wait 300;state list;frame list;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("list"), "status"), kStorageLockedTip) << run.states.at("list");
}

}  // namespace
