// The worker behind the shell's and the screens' requests: each call goes to the one
// KVCommTransaction, the login through the protocol, the viewer's pages through the
// magazine's page state, record edits to the download list. The service client installs it at start.
#pragma once

#include "WorkerRequests.h"

class TransactionRequests : public WorkerRequests {
public:
    int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority) override;
    int PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority) override;
    int HasLocalData(uint32_t notification, uint32_t a, uint32_t b) override;
    void CancelReadingDownload() override;
    int RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3) override;
    int RequestRecommend(const char16_t* name, uint32_t count, const char* numbers) override;
    void AddToDownloadList(uint32_t magazineId, int mode) override;
    void PauseDownload(uint32_t magazineId) override;
    void DeleteMagazine(uint32_t magazineId) override;
    void SetAutoDownload(uint32_t magazineId, int on) override;
    int HasListedId(uint32_t magazineId) override;
    int IsIdle() override;
    void RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count) override;
    void SetReadingPage(uint16_t pageIndex) override;
    void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second) override;
    void OnClockTick() override;
    int EditDownloadRecord(uint32_t magazineId, RecordEdit edit, void* context, int save) override;
    void ReadDownloadList(RecordVisit visit, void* context) override;
    int MoveDownloadUp(uint32_t magazineId) override;
    int MoveDownloadDown(uint32_t magazineId) override;
    int FindMagazineFile(uint32_t magazineId, char16_t* path) override;
};
