// A worker over a fresh program folder on a virtual clock, whose transactions are
// played by the test: each run is recorded and may be held until the test lets it go,
// and every notification posted to the window is recorded in order.
#pragma once

#include "AppController.h"
#include "DataFolders.h"
#include "KVClientFiles.h"
#include "KVCommTransaction.h"
#include "KVPath.h"
#include "NoteRecorder.h"
#include "TempDir.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

// Client files held in memory, answering as the test arranges.
class FakeClientFiles : public KVClientFiles {
public:
    struct Download {
        uint32_t id = 0;
        uint32_t titleId = 0;
        uint8_t state = 2;
        uint8_t complete = 0;
        uint8_t viewMark = 0;
    };

    int LoadCachedList(int listKind, int variant) override;
    int LoadCachedListById(uint16_t listId) override;
    int CatalogHasAllPictures() override { return allPictures; }
    int CatalogHasAllPrices() override { return allPrices; }
    int HasCoverFile(uint32_t magazineId) override { return covers.count(magazineId) ? 1 : 0; }
    int CheckWebCache(const char* text, int kind) override;
    int ScanMagFile(uint32_t magazineId, int deleteBad) override;
    int LoadDownloadList() override
    {
        if (onLoadDownloadList)
            onLoadDownloadList();
        return 1;
    }
    int SaveDownloadList() override;
    void SetDownloadComplete(uint32_t magazineId, int value) override;
    void SetViewMark(uint32_t magazineId, int value) override;
    int FindQueuedDownload(uint32_t* index, uint32_t* magazineId, uint32_t* titleId,
                           const std::vector<uint32_t>& skip) override;
    int FindQueuedDownloadById(uint32_t magazineId, uint32_t* index) override;
    void SwapDownloads(uint32_t first, uint32_t second) override;
    void MoveDownloadToFront(uint32_t index) override;

    std::mutex lock;
    std::map<std::pair<int, int>, int> cachedLists;  // (kind, variant) -> kCache*
    std::map<uint16_t, int> listsById;
    int allPictures = 1;
    int allPrices = 1;
    std::set<uint32_t> covers;
    std::map<std::pair<std::string, int>, int> webCache;
    std::map<uint32_t, int> scans;
    std::vector<Download> downloads;
    int saves = 0;
    // Runs inside the worker's start, where the download list is loaded.
    std::function<void()> onLoadDownloadList;

    Download* Find(uint32_t id);
};

// A date stamp for the tests' tables.
DateStamp Stamp(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute);

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the worker with the arranged collaborators.
    KVCommTransaction& Worker();

    // Holds every run of the code until Release.
    void Hold(uint32_t code);
    void Release(uint32_t code);
    // Waits until the worker has started n runs of code.
    bool WaitForRuns(uint32_t code, size_t n, uint32_t timeoutMs = 5000);
    bool WaitIdle() { return Worker().WaitUntilIdle(60000) == 1; }
    std::vector<RequestRecord> Runs();
    std::vector<uint32_t> RunCodes();
    // What a run of code answers (1 unless set).
    void Answer(uint32_t code, int result);
    // Called inside the run of code, on the worker thread.
    void During(uint32_t code, std::function<void(const RequestRecord&)> action);

    void SetNow(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute);
    Settings& GetSettings() { return AppController::Instance().GetSettings(); }

    TempDir m_dir;
    FakeClientFiles m_files;

private:
    int Run(const RequestRecord& record);

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<RequestRecord> m_runs;
    std::set<uint32_t> m_held;
    std::map<uint32_t, int> m_answers;
    std::map<uint32_t, std::function<void(const RequestRecord&)>> m_during;
};
