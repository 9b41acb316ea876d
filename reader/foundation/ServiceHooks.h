// Where the shell reaches the service client, which links in on top of the foundation
// and fills these in at start: the start-up login request and the worker's share of
// the 5-second clock tick. Unset hooks do nothing.
#pragma once

#include <cstdint>

struct LoadListRecord;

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

    static void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second);
    static void NotifyTimerTick();
};
