// The worker as a test has it: the calls the test answers itself go to its functions, every
// other call to the worker behind it (by default the one of a program without the service
// client, which takes nothing; a test that lets the real worker run the rest gives a
// TransactionRequests). Every call is logged, so a test sees which ones reached the worker
// the screens were given. Installed as the screens' worker for as long as it lives (one
// over another gives the first back).
#pragma once

#include "ServiceHooks.h"
#include "WorkerRequests.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FakeWorker : public WorkerRequests {
public:
    using Poster = std::function<int(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)>;
    using TextPoster = std::function<int(uint32_t code, const char* text, uint32_t b, uint32_t priority)>;
    using LocalCheck = std::function<int(uint32_t notification, uint32_t a, uint32_t b)>;
    using PageRequester = std::function<void(uint32_t magazineId, const uint32_t* pageIds, uint32_t count)>;

    explicit FakeWorker(WorkerRequests* behind = nullptr)
        : m_behind(behind ? behind : &m_none), m_before(&ServiceHooks::Worker())
    {
        ServiceHooks::SetWorkerRequests(this);
    }
    ~FakeWorker() override { ServiceHooks::SetWorkerRequests(m_before); }
    FakeWorker(const FakeWorker&) = delete;
    FakeWorker& operator=(const FakeWorker&) = delete;

    // What the test answers itself; unset ones go behind.
    Poster post;
    TextPoster postText;
    LocalCheck localData;
    std::function<void()> cancelReading;
    PageRequester requestPages;
    std::function<void(uint16_t pageIndex)> readingPage;
    std::function<int(uint32_t magazineId)> stalled;
    std::function<void(int mode, uint32_t userId, const char* password, const uint8_t* second)> login;
    std::function<void()> clockTick;

    int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority) override
    {
        Keep("PostRequest", code);
        return post ? post(code, a, b, priority) : m_behind->PostRequest(code, a, b, priority);
    }
    int PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority) override
    {
        Keep("PostTextRequest", code);
        return postText ? postText(code, text, b, priority) : m_behind->PostTextRequest(code, text, b, priority);
    }
    int HasLocalData(uint32_t notification, uint32_t a, uint32_t b) override
    {
        Keep("HasLocalData", notification);
        return localData ? localData(notification, a, b) : m_behind->HasLocalData(notification, a, b);
    }
    void CancelReadingDownload() override
    {
        Keep("CancelReadingDownload", 0);
        cancelReading ? cancelReading() : m_behind->CancelReadingDownload();
    }
    void RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count) override
    {
        Keep("RequestPages", magazineId);
        requestPages ? requestPages(magazineId, pageIds, count) : m_behind->RequestPages(magazineId, pageIds, count);
    }
    void SetReadingPage(uint16_t pageIndex) override
    {
        Keep("SetReadingPage", pageIndex);
        readingPage ? readingPage(pageIndex) : m_behind->SetReadingPage(pageIndex);
    }

    void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second) override
    {
        Keep("RequestLogin", uint32_t(mode));
        login ? login(mode, userId, password, second) : m_behind->RequestLogin(mode, userId, password, second);
    }
    void OnClockTick() override
    {
        Keep("OnClockTick", 0);
        clockTick ? clockTick() : m_behind->OnClockTick();
    }

    int RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3) override
    {
        Keep("RequestAccountUpdate", 0);
        return m_behind->RequestAccountUpdate(field1, field2, field3);
    }
    int RequestRecommend(const char16_t* name, uint32_t count, const char* numbers) override
    {
        Keep("RequestRecommend", count);
        return m_behind->RequestRecommend(name, count, numbers);
    }
    void AddToDownloadList(uint32_t magazineId, int mode) override
    {
        Keep("AddToDownloadList", magazineId);
        m_behind->AddToDownloadList(magazineId, mode);
    }
    void PauseDownload(uint32_t magazineId) override
    {
        Keep("PauseDownload", magazineId);
        m_behind->PauseDownload(magazineId);
    }
    void DeleteMagazine(uint32_t magazineId) override
    {
        Keep("DeleteMagazine", magazineId);
        m_behind->DeleteMagazine(magazineId);
    }
    void SetAutoDownload(uint32_t magazineId, int on) override
    {
        Keep("SetAutoDownload", magazineId);
        m_behind->SetAutoDownload(magazineId, on);
    }
    int IsStalled(uint32_t magazineId) override
    {
        Keep("IsStalled", magazineId);
        return stalled ? stalled(magazineId) : m_behind->IsStalled(magazineId);
    }
    int HasListedId(uint32_t magazineId) override
    {
        Keep("HasListedId", magazineId);
        return m_behind->HasListedId(magazineId);
    }
    int IsIdle() override { return m_behind->IsIdle(); }
    int EditDownloadRecord(uint32_t magazineId, RecordEdit edit, void* context, int save) override
    {
        Keep("EditDownloadRecord", magazineId);
        return m_behind->EditDownloadRecord(magazineId, edit, context, save);
    }

    void ReadDownloadList(RecordVisit visit, void* context) override
    {
        Keep("ReadDownloadList", 0);
        m_behind->ReadDownloadList(visit, context);
    }
    int MoveDownloadUp(uint32_t magazineId) override
    {
        Keep("MoveDownloadUp", magazineId);
        return m_behind->MoveDownloadUp(magazineId);
    }
    int MoveDownloadDown(uint32_t magazineId) override
    {
        Keep("MoveDownloadDown", magazineId);
        return m_behind->MoveDownloadDown(magazineId);
    }
    int FindMagazineFile(uint32_t magazineId, char16_t* path) override
    {
        Keep("FindMagazineFile", magazineId);
        return m_behind->FindMagazineFile(magazineId, path);
    }

    // Whether a call of that method with that first number (code, notification, magazine id,
    // count or page) came since the log was last cleared.
    bool Saw(const std::string& method, uint32_t first) const
    {
        return std::find(m_calls.begin(), m_calls.end(), Call{method, first}) != m_calls.end();
    }
    void ClearCalls() { m_calls.clear(); }

private:
    struct Call {
        std::string method;
        uint32_t first;
        bool operator==(const Call&) const = default;
    };

    void Keep(const char* method, uint32_t first) { m_calls.push_back(Call{method, first}); }

    std::vector<Call> m_calls;
    WorkerRequests m_none;
    WorkerRequests* m_behind;
    WorkerRequests* m_before;  // the one the screens had, given back at the end
};
