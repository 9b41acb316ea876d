// Records that two threads change and save: the worker saves the settings whenever it falls
// idle while a person saves them from a screen. The later save must carry the later change.
#include "FoundationFixture.h"

#include "RecordFile.h"
#include "SharedByte.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class RecordFileSaves : public FoundationTest {
protected:
    // A record in the program's system folder.
    static std::u16string SystemFile(const char16_t* name)
    {
        char16_t path[kMaxPath];
        DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindSystem, name, path);
        return path;
    }
};

// A record made for saving is made while every other save waits: a plain save that starts
// meanwhile lands after it, never before with the made bytes written over it later.
TEST_F(RecordFileSaves, AMadeRecordIsMadeAndWrittenWhileOtherSavesWait)
{
    const std::u16string wide = SystemFile(u"record.dat");
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, released = false;
    std::thread made([&] {
        RecordFile::SaveMade(wide.c_str(), 1, [&](uint8_t* bytes) {
            std::unique_lock<std::mutex> hold(lock);
            entered = true;
            changed.notify_all();
            changed.wait(hold, [&] { return released; });
            bytes[0] = 'A';
            return 1;
        });
    });
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return entered; });
    }
    std::atomic<bool> plainDone{false};
    std::thread plain([&] {
        const uint8_t b = 'B';
        RecordFile::Save(wide.c_str(), &b, 1);
        plainDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(plainDone.load()) << "the plain save waits for the made one";
    {
        std::lock_guard<std::mutex> hold(lock);
        released = true;
    }
    changed.notify_all();
    made.join();
    plain.join();
    EXPECT_EQ(m_dir.Read("prog/system/record.dat"), std::vector<unsigned char>{'B'});
}

TEST_F(RecordFileSaves, AMakerThatDeclinesSavesNothing)
{
    const std::u16string wide = SystemFile(u"record.dat");
    EXPECT_EQ(RecordFile::SaveMade(wide.c_str(), 4, [](uint8_t*) { return 0; }), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "prog/system/record.dat"));
}

// The worker's idle save runs again and again while the screen changes the storage place and
// saves: whatever the interleaving, the file ends with the screen's last choice.
TEST_F(RecordFileSaves, TheSettingsFileEndsWithTheLastChangeWhileAnotherThreadSavesThem)
{
    AppController& app = AppController::Instance();
    std::atomic<bool> stop{false};
    std::thread idleSaves([&] {
        while (!stop.load())
            app.SaveSettings();
    });
    for (int round = 0; round < 200; ++round) {
        StoreShared(app.GetSettings().storageChoice, uint8_t(1 + round % 2));
        ASSERT_EQ(app.SaveSettings(), 1);
    }
    stop = true;
    idleSaves.join();
    const std::vector<unsigned char> bytes = m_dir.Read("prog/system/mainini.dat");
    ASSERT_EQ(bytes.size(), Settings::kSize);
    EXPECT_EQ(bytes[47], 2);
}

}  // namespace
