/*
 * Keeps client files as maps and vectors that a test fills, each call taking `lock` because the
 * worker thread reads them while the test thread writes. TransactionTest builds each test on a
 * fresh program folder in a temporary directory and a virtual clock, resets the process-wide
 * singletons and points the worker's UI poster, client files and transaction hook here. Every
 * transaction the worker runs then lands in Run, which records it, blocks while its code is held,
 * runs any During action and returns the arranged answer. TearDown frees held runs before
 * resetting the worker, then undoes SetUp.
 */
#include "TransactionFixture.h"

#include "ClientLists.h"
#include "KVDownloadList.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

// ---- fake files ------------------------------------------------------------------------

int FakeClientFiles::LoadCachedList(int listKind, int variant)
{
    std::lock_guard<std::mutex> guard(lock);
    auto it = cachedLists.find({listKind, variant});
    // A list the test never arranged reads as kCacheNone, so by default nothing is cached.
    return it == cachedLists.end() ? kCacheNone : it->second;
}

int FakeClientFiles::LoadCachedListById(uint16_t listId)
{
    std::lock_guard<std::mutex> guard(lock);
    auto it = listsById.find(listId);
    return it == listsById.end() ? kCacheNone : it->second;
}

int FakeClientFiles::CheckWebCache(const char* text, int kind)
{
    std::lock_guard<std::mutex> guard(lock);
    // A null text is looked up as the empty string, since a std::string cannot be built from a
    // null pointer.
    auto it = webCache.find({text ? text : "", kind});
    return it == webCache.end() ? kCacheNone : it->second;
}

int FakeClientFiles::ScanMagFile(uint32_t magazineId, int)
{
    std::lock_guard<std::mutex> guard(lock);
    auto it = scans.find(magazineId);
    // An unarranged magazine scans as kScanNoFile.
    return it == scans.end() ? kScanNoFile : it->second;
}

int FakeClientFiles::SaveDownloadList()
{
    std::lock_guard<std::mutex> guard(lock);
    // Counts saves so tests can check that the list was written; a save always reports success.
    ++saves;
    return 1;
}

// Takes no lock itself: callers must already hold `lock`, as the setters below do and as tests do
// before calling it directly.
FakeClientFiles::Download* FakeClientFiles::Find(uint32_t id)
{
    for (Download& d : downloads)
        if (d.id == id)
            return &d;
    return nullptr;
}

void FakeClientFiles::SetDownloadComplete(uint32_t magazineId, int value)
{
    std::lock_guard<std::mutex> guard(lock);
    if (Download* d = Find(magazineId))
        d->complete = uint8_t(value);
}

void FakeClientFiles::SetViewMark(uint32_t magazineId, int value)
{
    std::lock_guard<std::mutex> guard(lock);
    if (Download* d = Find(magazineId))
        d->viewMark = uint8_t(value);
}

int FakeClientFiles::FindQueuedDownload(uint32_t* index, uint32_t* magazineId, uint32_t* titleId,
                                        const std::vector<uint32_t>& skip)
{
    std::lock_guard<std::mutex> guard(lock);
    for (size_t i = 0; i < downloads.size(); ++i) {
        // Queued means state 2 and not complete, and ids in skip are passed over; the first match
        // in list order wins. With {10, state 1}, {20, state 2, complete}, {30, state 2} the
        // answer is index 2, id 30.
        if (downloads[i].state == 2 && !downloads[i].complete &&
            std::find(skip.begin(), skip.end(), downloads[i].id) == skip.end()) {
            *index = uint32_t(i);
            *magazineId = downloads[i].id;
            *titleId = downloads[i].titleId;
            return 1;
        }
    }
    return 0;
}

int FakeClientFiles::FindQueuedDownloadById(uint32_t magazineId, uint32_t* index)
{
    std::lock_guard<std::mutex> guard(lock);
    for (size_t i = 0; i < downloads.size(); ++i) {
        // The same queued rule as above, but for one given id.
        if (downloads[i].id == magazineId && downloads[i].state == 2 && !downloads[i].complete) {
            *index = uint32_t(i);
            return 1;
        }
    }
    return 0;
}

void FakeClientFiles::SwapDownloads(uint32_t first, uint32_t second)
{
    std::lock_guard<std::mutex> guard(lock);
    // Out-of-range indexes are ignored rather than swapped.
    if (first < downloads.size() && second < downloads.size())
        std::swap(downloads[first], downloads[second]);
}

void FakeClientFiles::MoveDownloadToFront(uint32_t index)
{
    std::lock_guard<std::mutex> guard(lock);
    if (index < downloads.size())
        std::rotate(downloads.begin(), downloads.begin() + index, downloads.begin() + index + 1);
}

// ---- fixture ---------------------------------------------------------------------------

void TransactionTest::SetUp()
{
    // A program folder inside the temporary directory, so each test starts with no files left by
    // another.
    std::filesystem::create_directories(m_dir.Path() / "prog");
    plat::SetProgramFolder((m_dir.Path() / "prog").string());
    plat::SetCardFolder("");
    KVPath::ResetCardTest();
    plat::LocalTime start;
    start.year = 2026;
    start.month = 3;
    start.day = 14;
    start.hour = 9;
    // Starts the virtual clock at a fixed local time; SetNow moves it from there.
    plat::Clock::UseVirtual(1000, start);
    // Singletons are reset before the user id is set and AppController is created, so each test
    // sees fresh settings.
    DataFolders::ResetForTests();
    AppController::ResetForTests();
    DataFolders::Instance().SetUserId(4242);
    AppController::Instance();
    NoteRecorder::Get().Clear();
    KVCommTransaction::SetUiPoster(&NoteRecorder::Post);
    KVCommTransaction::SetClientFiles(&m_files);
    // From here every transaction the worker runs goes to Run, on the worker thread.
    KVCommTransaction::SetTransactionHook([this](const RequestRecord& r) { return Run(r); });
}

void TransactionTest::TearDown()
{
    {
        // Held codes are dropped and waiters woken first, so no run stays blocked in Run while the
        // worker is being reset.
        std::lock_guard<std::mutex> guard(m_lock);
        m_held.clear();
        m_changed.notify_all();
    }
    // The worker is reset while its hooks still point here; the hooks are cleared only afterwards.
    KVCommTransaction::ResetForTests();
    KVCommTransaction::SetTransactionHook(nullptr);
    KVCommTransaction::SetClientFiles(nullptr);
    KVCommTransaction::SetUiPoster(nullptr);
    KVDownloadList::ResetForTests();  // the delete mark
    ClientLists::ResetForTests();
    DataFolders::ResetForTests();
    AppController::ResetForTests();
    plat::Clock::UseReal();
    plat::SetProgramFolder("");
    plat::ResetCardFolder();
}

KVCommTransaction& TransactionTest::Worker()
{
    return KVCommTransaction::Instance();
}

int TransactionTest::Run(const RequestRecord& record)
{
    // The action is copied out under the lock and called after it is released, so it may call
    // Hold, Answer or the worker without deadlocking on m_lock.
    std::function<void(const RequestRecord&)> during;
    // A run answers 1 unless Answer set something else for its code.
    int answer = 1;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // Recorded before waiting, so WaitForRuns already counts a run that is still held.
        m_runs.push_back(record);
        m_changed.notify_all();
        // Blocks while the code is held; Release or TearDown wakes it.
        m_changed.wait(guard, [&] { return !m_held.count(record.code); });
        auto a = m_answers.find(record.code);
        if (a != m_answers.end())
            answer = a->second;
        auto d = m_during.find(record.code);
        if (d != m_during.end())
            during = d->second;
    }
    if (during)
        during(record);
    return answer;
}

void TransactionTest::Hold(uint32_t code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_held.insert(code);
}

void TransactionTest::Release(uint32_t code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_held.erase(code);
    m_changed.notify_all();
}

bool TransactionTest::WaitForRuns(uint32_t code, size_t n, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Counts runs of code, held ones included; false when timeoutMs passes first.
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        return size_t(std::count_if(m_runs.begin(), m_runs.end(), [&](const RequestRecord& r) {
                   return r.code == code;
               })) >= n;
    });
}

std::vector<RequestRecord> TransactionTest::Runs()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy so the caller can read it without the lock while the worker keeps appending.
    return m_runs;
}

std::vector<uint32_t> TransactionTest::RunCodes()
{
    std::vector<uint32_t> codes;
    for (const RequestRecord& r : Runs())
        codes.push_back(r.code);
    return codes;
}

void TransactionTest::Answer(uint32_t code, int result)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A later answer for the same code replaces the earlier one.
    m_answers[code] = result;
}

void TransactionTest::During(uint32_t code, std::function<void(const RequestRecord&)> action)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_during[code] = std::move(action);
}

void TransactionTest::SetNow(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute)
{
    plat::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    plat::Clock::SetLocalTime(t);
}

// Month, day, hour and minute are narrowed to uint8_t; fields not set keep DateStamp's defaults.
DateStamp Stamp(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute)
{
    DateStamp s;
    s.year = year;
    s.month = uint8_t(month);
    s.day = uint8_t(day);
    s.hour = uint8_t(hour);
    s.minute = uint8_t(minute);
    return s;
}
