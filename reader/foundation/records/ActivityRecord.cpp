#include "ActivityRecord.h"

#include "DataFolders.h"
#include "KVFile.h"
#include "KVPath.h"
#include "RecordFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr char16_t kRecordFile[] = u"actrec.dat";
constexpr char16_t kAsideFile[] = u"actrec.up";
// Offsets inside an entry.
constexpr uint32_t kStampAt = 17;
constexpr uint32_t kCountAt = 24;
constexpr uint32_t kIndexAt = 25;
constexpr uint32_t kExtraLengthAt = 26;
constexpr uint32_t kDurationAt = 30;
constexpr uint32_t kLongestDuration = 0xFFFF;
// A visit this short (seconds) leaves no trace.
constexpr uint32_t kShortestVisit = 2;

std::atomic<int> g_recording{0};

// Every access to the two files, from the viewer's append and the worker's upload.
std::mutex& FileLock()
{
    static std::mutex lock;
    return lock;
}

void PutU16(uint8_t* at, uint16_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

void PutStamp(uint8_t* at, const DateStamp& s)
{
    PutU16(at, s.year);
    at[2] = s.month;
    at[3] = s.day;
    at[4] = s.hour;
    at[5] = s.minute;
    at[6] = s.second;
}

DateStamp GetStamp(const uint8_t* at)
{
    DateStamp s;
    s.year = uint16_t(at[0] | at[1] << 8);
    s.month = at[2];
    s.day = at[3];
    s.hour = at[4];
    s.minute = at[5];
    s.second = at[6];
    return s;
}

DateStamp Now()
{
    DateStamp now;
    KVFile::GetNow(&now);
    return now;
}

// Days from 1 March of year 0 (proleptic Gregorian), so that every year's leap day is its
// last day and the real length of each year counts.
int64_t DayNumber(const DateStamp& s)
{
    const int64_t month = std::clamp<int64_t>(s.month, 1, 12);
    const int64_t year = int64_t(s.year) - (month <= 2 ? 1 : 0);
    const int64_t era = year / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + int64_t(s.day) - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

int64_t SecondNumber(const DateStamp& s)
{
    return ((DayNumber(s) * 24 + s.hour) * 60 + s.minute) * 60 + s.second;
}

// The whole file, or 0 when it cannot be opened or read whole. Caller holds the lock.
int ReadWhole(const char16_t* path, std::vector<uint8_t>* out)
{
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    const uint32_t size = file.GetSize();
    out->assign(size, 0);
    return size == 0 || file.Read(out->data(), size) == size;
}

uint32_t SizeOf(const char16_t* path)
{
    KVFile file;
    return file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) ? file.GetSize() : 0;
}

int Exists(const char16_t* path)
{
    KVFile file;
    return file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
}

int BuildPath(const char16_t* name, char16_t* out)
{
    return DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserSystem, name, out) &&
           out[0];
}

}  // namespace

ActivityRecord& ActivityRecord::Instance()
{
    // Never destroyed: the viewer may still end a visit while the process takes its
    // statics down.
    static ActivityRecord* instance = new ActivityRecord();
    return *instance;
}

void ActivityRecord::SetRecording(int on)
{
    g_recording.store(on ? 1 : 0);
}

int ActivityRecord::IsRecording()
{
    return g_recording.load();
}

void ActivityRecord::ResetForTests()
{
    SetRecording(0);
    Instance().Drop();
}

void ActivityRecord::Drop()
{
    std::memset(m_entries, 0, sizeof m_entries);
    m_active = 0;
}

int ActivityRecord::Begin(uint32_t magazineId, uint32_t pageId, uint8_t pageType, uint32_t goodsA,
                          uint32_t goodsB)
{
    if (!IsRecording())
        return 1;
    Flush();
    Drop();
    // The upload takes an entry without a magazine for a broken file and drops the whole
    // file: such a visit is not recorded at all.
    if (magazineId == 0)
        return 1;
    m_active = 1;
    for (uint8_t* entry : m_entries) {
        PutU32(entry, magazineId);
        PutU32(entry + 4, pageId);
        entry[8] = pageType;
        PutU32(entry + 9, goodsA);
        PutU32(entry + 13, goodsB);
    }
    uint8_t* visit = m_entries[kVisit];
    visit[kCountAt] = 1;
    visit[kIndexAt] = kVisit;
    PutU32(visit + kExtraLengthAt, 2);
    PutStamp(visit + kStampAt, Now());
    return 1;
}

int ActivityRecord::CountEvent(uint32_t index)
{
    if (!IsRecording())
        return 1;
    if (!m_active || index >= kEntries)
        return 0;
    uint8_t* entry = m_entries[index];
    if (entry[kCountAt] == 0) {
        PutStamp(entry + kStampAt, Now());
        entry[kIndexAt] = uint8_t(index);
    }
    // The count is one byte: the 256th use leaves it at 0, and the entry unwritten.
    entry[kCountAt] = uint8_t(entry[kCountAt] + 1);
    return 1;
}

uint32_t ActivityRecord::SecondsBetween(const DateStamp& from, const DateStamp& to)
{
    const int64_t seconds = SecondNumber(to) - SecondNumber(from);
    if (seconds <= 0)
        return 0;
    return seconds > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(seconds);
}

uint32_t ActivityRecord::SessionSeconds() const
{
    if (!IsRecording() || !m_active)
        return 0;
    return SecondsBetween(GetStamp(m_entries[kVisit] + kStampAt), Now());
}

int ActivityRecord::Flush()
{
    if (!IsRecording())
        return 1;
    if (!m_active)
        return 0;
    // Longer visits keep the longest duration the field holds; a clock set back gives 0.
    const uint32_t seconds = std::min(SessionSeconds(), kLongestDuration);
    if (seconds <= kShortestVisit) {
        Drop();
        return 0;
    }
    PutU16(m_entries[kVisit] + kDurationAt, uint16_t(seconds));
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < kEntries; ++i) {
        if (m_entries[i][kCountAt] == 0)
            continue;
        const uint32_t size = i == kVisit ? kVisitEntrySize : kEntrySize;
        bytes.insert(bytes.end(), m_entries[i], m_entries[i] + size);
    }
    Drop();
    char16_t path[kMaxPath] = {};
    if (!BuildPath(kRecordFile, path))
        return 0;
    std::lock_guard<std::mutex> lock(FileLock());
    KVFile file;
    if (!file.Open(path, KVFile::kOpenAlwaysWrite, KVFile::kShareNone) || !file.Seek(0, KVFile::kSeekEnd))
        return 0;
    return file.Write(bytes.data(), uint32_t(bytes.size())) == bytes.size() ? 1 : 0;
}

int ActivityRecord::RecordPath(char16_t* out)
{
    return BuildPath(kRecordFile, out);
}

int ActivityRecord::AsidePath(char16_t* out)
{
    return BuildPath(kAsideFile, out);
}

uint32_t ActivityRecord::PendingBytes()
{
    char16_t record[kMaxPath] = {}, aside[kMaxPath] = {};
    if (!RecordPath(record) || !AsidePath(aside))
        return 0;
    std::lock_guard<std::mutex> lock(FileLock());
    return SizeOf(record) + SizeOf(aside);
}

int ActivityRecord::TakeAside(std::vector<uint8_t>* data)
{
    char16_t record[kMaxPath] = {}, aside[kMaxPath] = {};
    if (!RecordPath(record) || !AsidePath(aside))
        return 0;
    std::lock_guard<std::mutex> lock(FileLock());
    if (Exists(record)) {
        if (!Exists(aside)) {
            if (!KVFile::MoveFile(record, aside))
                return 0;
        } else {
            // An earlier upload left its copy: the record goes behind it.
            std::vector<uint8_t> older, newer;
            if (!ReadWhole(aside, &older) || !ReadWhole(record, &newer))
                return 0;
            older.insert(older.end(), newer.begin(), newer.end());
            if (!RecordFile::Save(aside, older.data(), uint32_t(older.size())) || !KVFile::DeleteFile(record))
                return 0;
        }
    }
    return ReadWhole(aside, data) && !data->empty();
}

int ActivityRecord::DropAside()
{
    char16_t aside[kMaxPath] = {};
    if (!AsidePath(aside))
        return 0;
    std::lock_guard<std::mutex> lock(FileLock());
    return KVFile::DeleteFile(aside);
}

int ActivityRecord::PutBack()
{
    char16_t record[kMaxPath] = {}, aside[kMaxPath] = {};
    if (!RecordPath(record) || !AsidePath(aside))
        return 0;
    std::lock_guard<std::mutex> lock(FileLock());
    if (!Exists(aside))
        return 1;
    std::vector<uint8_t> older, newer;
    if (!ReadWhole(aside, &older))
        return 0;
    if (Exists(record) && !ReadWhole(record, &newer))
        return 0;
    older.insert(older.end(), newer.begin(), newer.end());
    // When the record cannot be rewritten the copy stays aside; the next upload takes it first.
    if (!RecordFile::Save(record, older.data(), uint32_t(older.size())))
        return 0;
    return KVFile::DeleteFile(aside);
}
