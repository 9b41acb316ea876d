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
    // Posts a request to the worker (code, two arguments, priority); 1 taken.
    using RequestPoster = int (*)(uint32_t code, uint32_t a, uint32_t b, uint32_t priority);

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
    // The one way every screen, board and the viewer post a request to the worker; the
    // service client installs its queue at start, tests their own in its place.
    static void SetRequestPoster(RequestPoster poster);
    static bool HasRequestPoster();
    // 0 when no service client is linked in.
    static int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority);

    static void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second);
    static void NotifyTimerTick();
};
