// The worker as a test has it: the calls the test answers itself go to its functions, every
// other call to the worker behind it (by default the one of a program without the service
// client, which takes nothing; a test that lets the real worker run the rest gives a
// TransactionRequests). Installed as the screens' worker for as long as it lives.
#pragma once

#include "ServiceHooks.h"
#include "WorkerRequests.h"

#include <cstdint>
#include <functional>

class FakeWorker : public WorkerRequests {
public:
    using Poster = std::function<int(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)>;
    using TextPoster = std::function<int(uint32_t code, const char* text, uint32_t b, uint32_t priority)>;
    using LocalCheck = std::function<int(uint32_t notification, uint32_t a, uint32_t b)>;
    using PageRequester = std::function<void(uint32_t magazineId, const uint32_t* pageIds, uint32_t count)>;

    explicit FakeWorker(WorkerRequests* behind = nullptr) : m_behind(behind ? behind : &m_none)
    {
        ServiceHooks::SetWorkerRequests(this);
    }
    ~FakeWorker() override { ServiceHooks::SetWorkerRequests(nullptr); }
    FakeWorker(const FakeWorker&) = delete;
    FakeWorker& operator=(const FakeWorker&) = delete;

    // What the test answers itself; unset ones go behind.
    Poster post;
    TextPoster postText;
    LocalCheck localData;
    std::function<void()> cancelReading;
    PageRequester requestPages;
    std::function<void(uint16_t pageIndex)> readingPage;

    int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority) override
    {
        return post ? post(code, a, b, priority) : m_behind->PostRequest(code, a, b, priority);
    }
    int PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority) override
    {
        return postText ? postText(code, text, b, priority) : m_behind->PostTextRequest(code, text, b, priority);
    }
    int HasLocalData(uint32_t notification, uint32_t a, uint32_t b) override
    {
        return localData ? localData(notification, a, b) : m_behind->HasLocalData(notification, a, b);
    }
    void CancelReadingDownload() override { cancelReading ? cancelReading() : m_behind->CancelReadingDownload(); }
    void RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count) override
    {
        requestPages ? requestPages(magazineId, pageIds, count) : m_behind->RequestPages(magazineId, pageIds, count);
    }
    void SetReadingPage(uint16_t pageIndex) override
    {
        readingPage ? readingPage(pageIndex) : m_behind->SetReadingPage(pageIndex);
    }

    int RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3) override
    {
        return m_behind->RequestAccountUpdate(field1, field2, field3);
    }
    int RequestRecommend(const char16_t* name, uint32_t count, const char* numbers) override
    {
        return m_behind->RequestRecommend(name, count, numbers);
    }
    void AddToDownloadList(uint32_t magazineId, int mode) override { m_behind->AddToDownloadList(magazineId, mode); }
    void PauseDownload(uint32_t magazineId) override { m_behind->PauseDownload(magazineId); }
    void DeleteMagazine(uint32_t magazineId) override { m_behind->DeleteMagazine(magazineId); }
    void SetAutoDownload(uint32_t magazineId, int on) override { m_behind->SetAutoDownload(magazineId, on); }
    int IsStalled(uint32_t magazineId) override { return m_behind->IsStalled(magazineId); }

private:
    WorkerRequests m_none;
    WorkerRequests* m_behind;
};
