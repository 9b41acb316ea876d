// Where the shell, the screens and the viewer reach the service client, which links in on
// top of the foundation and fills these in at start: the start-up login request, the
// worker's share of the 5-second clock tick and the worker's requests. Unset hooks do
// nothing.
#pragma once

#include <cstdint>

struct LoadListRecord;
class WorkerRequests;

class ServiceHooks {
public:
    // Posts the login request (mode, user id, password field, second argument).
    using LoginRequester = void (*)(int mode, uint32_t userId, const char* password, const uint8_t* second);
    using TickListener = void (*)();

    // Changes the downloaded-magazine record of a magazine id under the download list's lock
    // and saves the list afterwards when asked and the change answered 1. Answers the
    // change's answer, 0 when the id is not listed.
    using RecordEdit = int (*)(LoadListRecord* record, void* context);
    using DownloadRecordEditor = int (*)(uint32_t magazineId, RecordEdit edit, void* context, int save);

    static void SetLoginRequester(LoginRequester requester);
    static void SetDownloadRecordEditor(DownloadRecordEditor editor);
    // Without the service client linked in, the shared download list is searched directly
    // and nothing is saved.
    static int EditDownloadRecord(uint32_t magazineId, RecordEdit edit, void* context, int save);
    static void SetTimerTickListener(TickListener listener);
    // The one way every screen, board and the viewer reach the worker; the service client
    // installs its worker at start, tests a fake in its place. NULL: none, the worker of a
    // program without the service client (it takes nothing and answers 0).
    static void SetWorkerRequests(WorkerRequests* worker);
    static WorkerRequests& Worker();

    static void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second);
    static void NotifyTimerTick();
};
