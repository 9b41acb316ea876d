// What the shell, the screens, the boards and the viewer ask of the worker, in one place: the
// service client installs the worker behind it at start (ServiceHooks::SetWorkerRequests),
// tests a fake of their own. This base stands for a program without the service client: it
// takes nothing, does nothing and answers 0, and reads and edits download records in the
// shared list directly without saving them.
#pragma once

#include <cstdint>

struct LoadListRecord;

class WorkerRequests {
public:
    // A change of one downloaded-magazine record; its answer is the edit's answer.
    using RecordEdit = int (*)(LoadListRecord* record, void* context);
    // One record of the download list as it is read in order; answering 0 stops the reading.
    using RecordVisit = int (*)(const LoadListRecord& record, void* context);

    // Answers of PostRequest and PostTextRequest.
    enum PostAnswer { kRefused = 0, kTaken = 1, kTakenWithLocalData = 2 };
    // Why a queued magazine's download stopped until the user starts it again (IsStalled):
    // the service lacks pages of it or refuses to deliver it at all, or the storage has no
    // room for it or cannot be written.
    enum StallReason {
        kNotStalled = 0,
        kStalledIncomplete = 1,
        kStalledUndeliverable = 2,
        kStalledStorageFull = 3,
        kStalledStorageLocked = 4
    };

    // The error number (of 0x3001 for the background download) a stop is told by.
    static uint32_t StallError(int reason);

    virtual ~WorkerRequests() = default;

    // Queues a request (code, two arguments, priority 1 the most urgent to 4, 0 meaning 2);
    // kTakenWithLocalData when a local copy was loaded as well.
    virtual int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority);
    // A request whose first argument is a text (the web fetches); the queue keeps its own copy.
    virtual int PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority);
    // Loads what the notification announces from the local files; 1 when it was there.
    virtual int HasLocalData(uint32_t notification, uint32_t a, uint32_t b);
    virtual void CancelReadingDownload();
    // Each missing text is replaced by the stored one; 0 when all three are missing.
    virtual int RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3);
    // name: UTF-16, at most 25 characters; numbers: count consecutive 17-byte ASCII fields.
    virtual int RequestRecommend(const char16_t* name, uint32_t count, const char* numbers);

    // The download list.
    virtual void AddToDownloadList(uint32_t magazineId, int mode);
    virtual void PauseDownload(uint32_t magazineId);
    virtual void DeleteMagazine(uint32_t magazineId);
    virtual void SetAutoDownload(uint32_t magazineId, int on);
    // 1 when the service's list flags the magazine as already taken: adding it to the
    // downloads asks no charge.
    virtual int HasListedId(uint32_t magazineId);
    // 1 when the worker has run everything it was given: nothing queued, waiting or running.
    virtual int IsIdle();
    // A StallReason: not 0 when the magazine's background download stopped and waits for the
    // user to start it again (the mark its download record keeps, so it outlives the program).
    virtual int IsStalled(uint32_t magazineId);

    // The viewer: pages of an opened magazine it lacks (marked wanted, the reading download
    // queued), and the page it waits for (its own index, from 0).
    virtual void RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count);
    virtual void SetReadingPage(uint16_t pageIndex);

    // Posts the login request (mode, user id, password field, second argument).
    virtual void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second);
    // The worker's share of the 5-second clock tick.
    virtual void OnClockTick();
    // Changes the downloaded-magazine record of a magazine id under the download list's lock
    // and saves the list afterwards when asked and the change answered 1. Answers the
    // change's answer, 0 when the id is not listed.
    virtual int EditDownloadRecord(uint32_t magazineId, RecordEdit edit, void* context, int save);
    // A copy of the magazine's record, read through EditDownloadRecord (nothing saved); 0
    // when the id is not listed.
    int CopyDownloadRecord(uint32_t magazineId, LoadListRecord* out);
    // Shows every record of the download list in its order to visit, under the list's lock:
    // a screen keeps what it needs, never a pointer into the list.
    virtual void ReadDownloadList(RecordVisit visit, void* context);
    // Moves the queued magazine before the nearest earlier / after the nearest later record
    // that is queued and not complete, and saves the list; 1 when it moved.
    virtual int MoveDownloadUp(uint32_t magazineId);
    virtual int MoveDownloadDown(uint32_t magazineId);
    // The path of a listed magazine's file on the device (the card's before the program
    // folder's); 0 when it has none.
    virtual int FindMagazineFile(uint32_t magazineId, char16_t* path);
};
